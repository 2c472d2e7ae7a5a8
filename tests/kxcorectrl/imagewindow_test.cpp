#include <kx/imagewindow.h>

#include "kxbase/wqcameraimage.h"
#include "kxcorectrl/globalcorectrl.h"
#include "support/stillcamera.h"
#include "support/testing.h"

#include <QPainter>

#include <climits>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

constexpr QRgb kRed = qRgb(200, 10, 10);

QImage grayFrame(int width, int height, int gray)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(GrayTable());
    image.fill(gray);
    return image;
}

bool isAsleep(pid_t thread)
{
    QFile status(QString("/proc/self/task/%1/status").arg(thread));
    return status.open(QIODevice::ReadOnly) && status.readAll().contains("(sleeping)");
}

class Window : public testing::Test
{
protected:
    Window()
    {
        config.buffer_w = 41;
        config.buffer_h = 80;
        config.images = 4;
        configureThreads(0);
    }

    ~Window() override { g_pGlobalCoreCtrl = nullptr; }

    /// Each configured thread lets a frame wait 25 ms for its predecessors.
    void configureThreads(int count)
    {
        context.m_nImageThreads = count;
        g_pGlobalCoreCtrl = &context;
    }

    /// Adds a frame whose gray is the last byte of its number, and which fills a band. The
    /// camera made one every millisecond since its count began.
    static bool add(CImageWindow& window, unsigned frame, qint64 countBegan = 0)
    {
        return window.addFrame(grayFrame(41, 20, frame % 256), frame, countBegan + frame, "url");
    }

    static std::vector<bool> add(CImageWindow& window, std::initializer_list<unsigned> frames,
                                 qint64 countBegan = 0)
    {
        std::vector<bool> results;
        for (const unsigned frame : frames)
            results.push_back(add(window, frame, countBegan));
        return results;
    }

    /// Adds a frame on another thread, and returns once that is waiting for earlier ones, or done.
    static std::thread leaveWaiting(CImageWindow& window, unsigned frame)
    {
        const auto id = std::make_shared<std::atomic<pid_t>>(0);
        std::thread thread([&window, frame, id] {
            *id = gettid();
            add(window, frame);
            *id = -1;
        });
        EXPECT_TRUE(eventually([&] { return *id == -1 || isAsleep(*id); }));
        return thread;
    }

    /// The gray of each of the ready composite's four bands.
    static std::vector<int> bands(const CImageWindow& window)
    {
        const QImage ready = window.readyImage();
        return {qGray(ready.pixel(40, 19)), qGray(ready.pixel(40, 39)), qGray(ready.pixel(40, 59)),
                qGray(ready.pixel(40, 79))};
    }

    /// Draws for a frame twice as wide and four times as high as a band, from data that is
    /// misaligned and ends where its allocation does.
    template <typename Value>
    static bool draw(CImageWindow& window, unsigned frame, int type, std::vector<Value> values)
    {
        QImage pixels = grayFrame(82, 80, 0);
        tagCAMERA_CONFIG record;
        StillCamera camera;
        camera.m_pConfig = &record;
        camera.m_pData = pixels.bits();
        camera.m_nWidth = pixels.width();
        camera.m_nHeight = pixels.height();
        camera.m_nFormat = emImageFormatGray8;
        camera.m_nFrameId = frame;
        CWqCameraImage image;
        image.SetFrame(&camera);

        const int size = values.size() * sizeof(Value);
        std::vector<char> bytes(1 + size);
        std::memcpy(&bytes[1], values.data(), size);
        return window.drawShape(type, &bytes[1], size, &image);
    }

    /// The bounds of all that is drawn in the shapes' red.
    static QRect redBounds(const CImageWindow& window)
    {
        const QImage ready = window.readyImage();
        QRect bounds;
        for (int y = 0; y < ready.height(); ++y) {
            for (int x = 0; x < ready.width(); ++x) {
                if (ready.pixel(x, y) == kRed)
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    }

    TestStation station;
    CGlobalCoreCtrl context{{nullptr, station.hostPaths()}, nullptr};
    tagWINDOW_CONFIG config;
};

using Bands = std::vector<int>;
using Results = std::vector<bool>;

} // namespace

TEST_F(Window, StacksFramesAndShowsOnlyFinishedComposites)
{
    config.buffers = 3;
    CImageWindow window(config);
    EXPECT_EQ(window.readyImage().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(add(window, {1, 3, 2, 4}), Results({true, false, false, true}));
    EXPECT_EQ(add(window, {5, 0, 4, 6}), Results({true, false, false, false}));
    EXPECT_EQ(bands(window), Bands({1, 2, 3, 4}));

    // A later composite cuts this one short; a band without a frame keeps what it had.
    EXPECT_TRUE(add(window, 11));
    EXPECT_EQ(bands(window), Bands({5, 6, 0, 0}));
    EXPECT_TRUE(add(window, 13));
    EXPECT_EQ(bands(window), Bands({1, 2, 11, 4}));
    EXPECT_EQ(window.maxFrame(), 13U);
}

TEST_F(Window, FollowsACameraThatCountsAfreshFromAnyNumber)
{
    for (const unsigned last : {100'002U, UINT_MAX}) {
        CImageWindow window(config);
        add(window, last);
        EXPECT_EQ(add(window, {1, 2, 3, 4}), Results({true, false, false, true}));
        EXPECT_EQ(bands(window), Bands({1, 2, 3, 4}));
        EXPECT_EQ(window.maxFrame(), 4U);
    }
}

TEST_F(Window, HoldsAFrameBackUntilTheEarlierOnesAreDrawn)
{
    configureThreads(1'000'000); // Hours: only the closing of the gap can end these waits.
    config.images = 1;
    config.buffer_h = 20;
    CImageWindow window(config);

    std::vector<std::future<bool>> later;
    for (unsigned frame = 8; frame > 1; --frame)
        later.push_back(std::async(std::launch::async, [&, frame] { return add(window, frame); }));
    add(window, 1);
    for (auto& drawn : later)
        EXPECT_TRUE(drawn.get());
    EXPECT_EQ(qGray(window.readyImage().pixel(0, 0)), 8);
}

TEST_F(Window, WaitsOnlySoLongForAFrameThatNeverComes)
{
    configureThreads(2);
    CImageWindow window(config);
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(add(window, 5));
    EXPECT_GE(waited.elapsed(), 49);
}

TEST_F(Window, DropsAFrameThatBecameLateWhileItWaited)
{
    configureThreads(1'000'000);
    CImageWindow window(config);
    add(window, 1);

    std::thread third = leaveWaiting(window, 3);

    // Frame 9 doesn't wait. In one step it ends the wait of frame 3 and leaves it behind.
    CGlobalCoreCtrl impatient({nullptr, station.hostPaths()}, nullptr);
    g_pGlobalCoreCtrl = &impatient;
    add(window, 9);
    third.join();

    add(window, {10, 11, 12});
    EXPECT_EQ(bands(window), Bands({9, 10, 11, 12}));
}

TEST_F(Window, FollowsANewCountThatALastFrameOfTheOldOneInterrupts)
{
    constexpr qint64 kRestart = 1000;
    CImageWindow window(config);
    add(window, 101);
    add(window, 1, kRestart);
    add(window, 102);
    add(window, {2, 3, 4, 5, 6, 7, 8}, kRestart);
    EXPECT_EQ(bands(window), Bands({5, 6, 7, 8}));
    EXPECT_EQ(window.maxFrame(), 8U);
}

TEST_F(Window, FollowsANewCountWithoutItsFrameOneAndStillDropsItsLateFrames)
{
    constexpr qint64 kRestart = 1000;
    CImageWindow window(config);
    add(window, 101);
    EXPECT_EQ(add(window, {2, 3, 6}, kRestart), Results({true, false, true}));
    EXPECT_EQ(bands(window), Bands({0, 2, 3, 0}));

    // Frame 4 was made in the same millisecond as frame 6.
    EXPECT_FALSE(add(window, 4, kRestart + 2));
    add(window, {5, 7, 8}, kRestart);
    EXPECT_EQ(bands(window), Bands({5, 6, 7, 8}));
}

TEST_F(Window, GoesOnWhenTheClockIsSetBack)
{
    CImageWindow window(config);
    add(window, {1, 2}, 1000);
    add(window, {3, 4});
    EXPECT_EQ(bands(window), Bands({1, 2, 3, 4}));
}

TEST_F(Window, PaintsWhatPlainScalingMirroringAndSwappingGive)
{
    QImage colour(97, 61, QImage::Format_RGB888);
    QImage gray = grayFrame(97, 61, 0);
    for (QImage* image : {&colour, &gray}) {
        for (int i = 0; i < image->sizeInBytes(); ++i)
            image->bits()[i] = i * 37 % 251;
    }
    QImage palette = gray;
    palette.setColor(37, qRgb(255, 0, 0));
    config.images = 1;
    config.rgb_swapped = true;

    const std::pair<int, QImage::Format> depths[] = {{8, QImage::Format_Grayscale8},
                                                     {16, QImage::Format_RGB16},
                                                     {24, QImage::Format_RGB888},
                                                     {40, QImage::Format_ARGB32_Premultiplied}};
    for (const auto& [bits, format] : depths) {
        for (const QImage& frame : {colour, gray, palette, gray.copy(0, 0, 10, 10)}) {
            config.bitsperpixel = bits;
            config.mirror = (config.mirror + 1) % 3 + bits / 32;
            CImageWindow window(config);
            ASSERT_TRUE(window.addFrame(frame, 1, 1, {}));

            QImage expected(41, 80, format);
            expected.fill(Qt::black);
            QPainter(&expected).drawImage(0, 0,
                                          (frame.width() > 41 ? frame.scaledToWidth(41) : frame)
                                              .mirrored(config.mirror & 1, config.mirror & 2)
                                              .rgbSwapped());
            EXPECT_EQ(window.readyImage().convertToFormat(QImage::Format_RGB32),
                      expected.convertToFormat(QImage::Format_RGB32))
                << bits << " bits from format " << frame.format();
        }
    }
}

TEST_F(Window, OfEightBitsShowsFramesAndShapesInGray)
{
    config.bitsperpixel = 8;
    config.buffers = 1;
    CImageWindow window(config);
    const QImage ready = window.readyImage();
    add(window, {1, 2, 3, 4});
    EXPECT_TRUE(draw<qint32>(window, 1, emShapePolyline, {0, 5, 20, 5}));

    EXPECT_EQ(ready.format(), QImage::Format_Indexed8);
    EXPECT_EQ(bands(window), Bands({1, 2, 3, 4}));
    EXPECT_GT(qGray(ready.pixel(10, 5)), 50);
}

TEST_F(Window, DrawsShapesIntoTheFramesOwnBand)
{
    config.buffers = 1;
    bool reachesCorner = false;
    const auto boundsOf = [&](int type, auto values) {
        CImageWindow window(config);
        add(window, 2);
        const bool drawn = draw(window, 2, type, values);
        EXPECT_EQ(drawn, !redBounds(window).isNull());
        reachesCorner = window.readyImage().pixel(10, 25) == kRed;
        return redBounds(window);
    };
    using Doubles = std::vector<double>;
    EXPECT_EQ(boundsOf(emShapeRectangle, Doubles{20, 20, 44, 48}), QRect(9, 24, 24, 14));
    EXPECT_TRUE(reachesCorner);
    EXPECT_EQ(boundsOf(emShapeEllipse, Doubles{20, 20, 44, 48}), QRect(9, 24, 24, 14));
    EXPECT_FALSE(reachesCorner);
    EXPECT_EQ(boundsOf(emShapeCircle, Doubles{20, 20, 40}), QRect(9, 24, 22, 12));
    EXPECT_FALSE(reachesCorner);
    EXPECT_EQ(boundsOf(emShapePolyline, std::vector{20, -99, 20, 99, 7}), QRect(19, 20, 2, 20));
    EXPECT_EQ(boundsOf(emShapePolyline, std::vector{1, 2, 3}), QRect());
    EXPECT_EQ(boundsOf(2, Doubles{20, 10, 40, 20}), QRect());
    EXPECT_EQ(boundsOf(emShapeRectangle, Doubles{20, NAN, 40, 20}), QRect());
    EXPECT_EQ(boundsOf(emShapeCircle, Doubles{20, 10, INFINITY}), QRect());
}

TEST_F(Window, ReportsAShapeOnlyWhenTheReadyCompositeChanged)
{
    CImageWindow window(config);
    add(window, {1, 2, 3, 4, 5});
    const std::vector<double> box = {20, 10, 40, 20};
    EXPECT_TRUE(draw(window, 4, emShapeRectangle, box));
    EXPECT_TRUE(draw<double>(window, 4, emShapeRectangle, {1, 2})); // Too short: a dot.
    EXPECT_FALSE(draw(window, 5, emShapeRectangle, box));
    EXPECT_FALSE(draw(window, 6, emShapeRectangle, box));

    // Frame 1 has a band in each buffer after a restart; losing the old one must not lose the new.
    CImageWindow restarted(config);
    add(restarted, {1, 2, 3, 4, 1, 2, 3, 4, 5});
    EXPECT_TRUE(draw(restarted, 1, emShapeRectangle, box));
}

TEST_F(Window, PaintsAProcessedImageOverAFrameThatStillHasItsBand)
{
    config.buffers = 1;
    CImageWindow window(config);
    add(window, {1, 2, 3, 4, 5});

    QImage processed = grayFrame(82, 40, 99);
    EXPECT_FALSE(window.drawImage(processed, 1, "gone"));
    EXPECT_EQ(processed.width(), 82);
    EXPECT_TRUE(window.drawImage(processed, 2, "processed"));
    EXPECT_EQ(processed.width(), 41);
    EXPECT_EQ(bands(window), Bands({5, 99, 3, 4}));
    EXPECT_EQ(window.url(), "processed");
}

TEST_F(Window, CachesADeepCopyOfTheNewestFrame)
{
    config.cache_origin = true;
    CImageWindow window(config);
    const QImage newest = grayFrame(100, 7, 1);
    window.addFrame(newest, 1, 20, {});
    window.addFrame(grayFrame(100, 7, 2), 2, 20, {});
    window.addFrame(grayFrame(100, 7, 3), 3, 19, {});
    EXPECT_EQ(window.originImage(), newest);
    EXPECT_NE(window.originImage().constBits(), newest.constBits());
}

TEST_F(Window, WithAnImpossibleRecordDoesNothing)
{
    void (*const faults[])(tagWINDOW_CONFIG&) = {
        [](tagWINDOW_CONFIG& c) { c.buffers = 0; },
        [](tagWINDOW_CONFIG& c) { c.bitsperpixel = 0; },
        [](tagWINDOW_CONFIG& c) { c.buffer_w = c.buffer_h = -40; },
        [](tagWINDOW_CONFIG& c) { c.buffer_w = c.buffer_h = 32'769; },
        [](tagWINDOW_CONFIG& c) { c.buffer_w = c.buffer_h = INT_MAX; },
    };
    for (const auto spoil : faults) {
        tagWINDOW_CONFIG spoilt = config;
        spoil(spoilt);
        CImageWindow window(spoilt);
        QImage processed = grayFrame(4, 4, 1);
        EXPECT_EQ(add(window, {1, 5}), Results({false, false}));
        EXPECT_FALSE(window.drawImage(processed, 1, {}));
        EXPECT_FALSE(draw<double>(window, 1, emShapeCircle, {1, 1, 5}));
        EXPECT_TRUE(window.readyImage().isNull());
    }
}

TEST_F(Window, LeavesItsBufferToAReadyImageThatOutlivesIt)
{
    auto window = std::make_unique<CImageWindow>(config);
    add(*window, {1, 2, 3, 4});
    const QImage held = window->readyImage();
    window.reset();
    EXPECT_EQ(held.constScanLine(79)[0], 4);
}
