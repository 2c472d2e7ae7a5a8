// From a plug-in's push to the host, the windows and the algorithm.

#include "system/systemtest.h"

#include <QDateTime>
#include <QDir>

using Frames = SystemTest;

namespace {

// The doubled backslash is JSON's own escape inside a raw string, so the folder is .\db. The ids 7
// and 9 come back in the checks on the image object.
constexpr char kCamera[] = R"("Top": {"id": 7, "type": 140, "algorithm": 9, "algorithm_dll": "key",
                                       "folder": ".\\db", "save": 1})";

// With one gray value all over, a pixel read back tells which frame it came from, however the
// frame was scaled.
TestFrame flat(int width, int height, uchar gray, TestFrame::Kind kind = TestFrame::kHandedOver)
{
    TestFrame frame = TestFrame::gray(width, height, kind);
    std::fill(frame.pixels.begin(), frame.pixels.end(), gray);
    return frame;
}

QImage flatImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Each 40 x 20 frame is halved to 20 x 10 to fit the window's width, so two of them fill the 20 x
// 20 buffer from top to bottom. The box at (10, 6), 20 wide and 8 high, becomes one at (5, 3), 10
// wide and 4 high. That puts x = 5 on its left edge, at y = 5 for the first frame and at y = 15
// for the second.
TEST_F(Frames, ReachTheHostTheirWindowAndTheAlgorithmsShapesOnTop)
{
    station.configureCameras(kCamera, R"("View": {"device": "Top", "images": 2, "buffer_w": 20,
                                                  "buffer_h": 20, "cache_origin": true})");
    Recorded<QString> urls;
    host.onWindow = [&](CImageWindow& window) {
        urls.add(window.url());
        // The ready image has the buffer's full size even after the first frame, while the origin
        // image keeps the frame's own size.
        EXPECT_EQ(window.readyImage().size(), QSize(20, 20));
        EXPECT_EQ(window.originImage().size(), QSize(40, 20));
    };
    inspect = [](IImageObject& image) {
        const double box[] = {10, 6, 20, 8};
        image.IDrawShape(emShapeRectangle, box, sizeof(box));
        // Null points and a negative size must not keep the frame from getting through.
        image.IDrawShape(emShapeRectangle, nullptr, sizeof(box));
        image.IDrawShape(emShapeRectangle, box, -1);
    };
    start();
    process("Top", flat(40, 20, 50));
    // Drops what the first frame caused, so the list below belongs to the second frame alone.
    host.events.take();
    process("Top", flat(40, 20, 60));
    EXPECT_EQ(host.events.take(),
              Events({"image Top 2 width 40", "window Top_0 2", "window Top_0 2"}));

    int lastFrame = 0;
    QString url;
    const QImage composite = core->IGetWindowImage("Top_0", &lastFrame, &url);
    EXPECT_EQ(composite.pixel(0, 0), qRgb(50, 50, 50));
    EXPECT_EQ(composite.pixel(19, 19), qRgb(60, 60, 60));
    EXPECT_EQ(composite.pixel(5, 5), qRgb(200, 10, 10));
    EXPECT_EQ(composite.pixel(5, 15), qRgb(200, 10, 10));
    EXPECT_EQ(lastFrame, 2);
    EXPECT_EQ(url, urls.all().back());
    // The saved file holds the second frame alone, so its top left pixel is 60 where the composite
    // shows 50.
    EXPECT_EQ(QImage(url).pixel(0, 0), qRgb(60, 60, 60));
    EXPECT_EQ(core->IGetOriginImage("Top_0").width(), 40);

    EXPECT_EQ(core->IGetWindowImage("Top_0", nullptr, nullptr), composite);
    // For an unknown window the frame number is set to -1, but the URL is left as the earlier call
    // filled it.
    EXPECT_TRUE(core->IGetWindowImage("Top_1", &lastFrame, &url).isNull());
    EXPECT_EQ(lastFrame, -1);
    EXPECT_EQ(url, urls.all().back());
    EXPECT_TRUE(core->IGetOriginImage("Top_1").isNull());
}

TEST_F(Frames, TellTheAlgorithmAllAboutThemselvesAndAreNotCopiedOnTheWay)
{
    station.configureCameras(kCamera, R"("View": {"device": "Top", "buffer_w": 9, "buffer_h": 9})");
    TestFrame frame = flat(10, 3, 50, TestFrame::kWrapped);
    frame.number = 3;
    frame.value = -4;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    inspect = [&](IImageObject& image) {
        int width = 0, height = 0, bits = 0, bytesPerLine = 0;
        // Getting the very address of the frame's own pixels proves that nothing was copied. A
        // width of 10 at 8 bits takes 12 bytes per line, as lines are padded to a multiple of 4.
        EXPECT_EQ(image.IGetImageData(width, height, bits, bytesPerLine), frame.pixels.data());
        EXPECT_EQ(std::tuple(width, height, bits, bytesPerLine), std::tuple(10, 3, 8, 12));
        EXPECT_EQ(image.IGetImage().constBits(), frame.pixels.data());
        EXPECT_EQ(std::tuple(image.IGetImageFormat(), image.IGetCameraId(), image.IGetAlgorithmId(),
                             image.IGetImageId(), image.IGetFrameValue(), image.IGetMeterValue()),
                  std::tuple(1, 7, 9, 3U, -4, 0ULL));
        EXPECT_EQ(*image.IGetCameraName(), "Top");
        EXPECT_EQ(*image.IGetAlgorithmDll(), "key");
        EXPECT_EQ(*image.IGetUserData(), "order for 7");
        EXPECT_GE(image.IGetCreateTime(), before);
        EXPECT_EQ(image.IGetAlgorithmShared()->IGetInt("shift", 0), 3);

        image.ISetCameraParam(&frame);
        // szAppDir already ends in a backslash, so the target is named the Windows way, and the
        // copy is then looked up through the station's own path.
        image.ICopyImageFile(station.hostPaths()->szAppDir + QString("settings"));
        const QString name = QFileInfo(image.IGetImagePath()).fileName();
        EXPECT_EQ(QImage(station.path("settings/" + name)).size(), QSize(10, 3));
    };
    start();
    core->ISetSharedValue("shift", 3);
    process("Top", frame);
    EXPECT_EQ(station.cameras.camera("Top")->lastParam, &frame);
    // The frame is a local whose memory is wrapped rather than copied, so the library is ended
    // while the frame still exists.
    station.free();
}

// Payloads are cut to the given length: 2 of "abcdef" gives "ab". A length of -1, or null data
// with a length of 9, gives an empty payload. A code is added to 65536, so 5 arrives as 65541.
TEST_F(Frames, CarryTheAlgorithmsMessagesAndResultsToTheHost)
{
    station.configureCameras(kCamera);
    inspect = [](IImageObject& image) {
        char notice[] = "look";
        image.INotifyGui(notice);
        image.ISendNamedData("größe", 3, "abcdef", 2);
        image.ISendCodedData(5, "abcdef", 3);
        image.ISendData("abcdef", 4);
        image.ISendData("abcdef", -1);
        image.ISendNamedData(nullptr, 4, nullptr, 9);
        image.ISendMessageMap({{"verdict", "good"}});
        image.ISetAlgorithmResult("lot", "A");
        image.IAddAlgorithmResult("parts", 2);
        // Adding a number to the text "A" changes nothing and is not reported: the last result
        // heard is the one where parts went from 40 to 42.
        image.IAddAlgorithmResult("lot", 1);
    };
    start();
    core->ISetAlgorithmResult("parts", 40);
    process("Top", flat(4, 4, 0));
    EXPECT_EQ(host.events.take(),
              Events({"results parts=40", "image Top 1 width 4", "notice 65536 Top look",
                      "named größe 3 ab", "data 65541 Top abc", "data 65536 Top abcd",
                      "data 65536 Top", "named  4", "message 65536 Top verdict=good",
                      "results lot=A parts=40", "results lot=A parts=42"}));
}

// With one window, the shown image is painted over the camera's frame. Once a window with index 1
// exists, the first keeps the frame and the second gets the shown image.
TEST_F(Frames, ThatAnAlgorithmShowsGoToTheSecondWindowOrElseOverTheFirst)
{
    station.configureCameras(kCamera, R"("Raw": {"device": "Top", "buffer_w": 8, "buffer_h": 8})");
    QImage shown = flatImage(16, 16, qRgb(0, 0, 255));
    inspect = [&](IImageObject& image) { image.IShowImage(shown, nullptr); };
    const auto colourOf = [&](const char* key) {
        return core->IGetWindowImage(key, nullptr, nullptr).pixel(7, 7);
    };
    start();
    host.events.take();
    process("Top", flat(8, 8, 50));
    EXPECT_EQ(host.events.take(), Events({"image Top 1 width 8", "window Top_0 1",
                                          "image Top 1 width 16", "window Top_0 1"}));
    EXPECT_EQ(colourOf("Top_0"), qRgb(0, 0, 255));
    // The algorithm's own image is scaled in place from 16 to the window's 8 pixels, although the
    // host was given it at 16.
    EXPECT_EQ(shown.width(), 8);

    ASSERT_TRUE(core->ISetWindowConfig("Done", {"Done", "Top", 1, 2, 32, 1, 8, 8}, true));
    process("Top", flat(8, 8, 60));
    EXPECT_EQ(colourOf("Top_0"), qRgb(60, 60, 60));
    EXPECT_EQ(colourOf("Top_1"), qRgb(0, 0, 255));

    // With a null image to show, the second window gets the camera's frame instead.
    shown = QImage();
    process("Top", flat(8, 8, 70));
    EXPECT_EQ(colourOf("Top_1"), qRgb(70, 70, 70));
}

// An index beyond the table falls back to gray: 200 with a table of one colour gives gray 200,
// while 0 still gives blue. For one-bit formats a set bit without an entry gives white and a clear
// one black.
TEST_F(Frames, ThatAnAlgorithmShowsAreGrayWhereTheirColourTableEnds)
{
    station.configureCameras(kCamera, R"("View": {"device": "Top", "buffer_w": 8, "buffer_h": 8})");
    constexpr QRgb kBlue = qRgb(0, 0, 255);
    const struct
    {
        QImage::Format format;
        QVector<QRgb> table;
        uchar byte;
        QRgb colour;
    } cases[] = {
        {QImage::Format_Indexed8, {}, 90, qRgb(90, 90, 90)},
        {QImage::Format_Indexed8, {kBlue}, 200, qRgb(200, 200, 200)},
        {QImage::Format_Indexed8, {kBlue}, 0, kBlue},
        {QImage::Format_Mono, {}, 0, qRgb(0, 0, 0)},
        {QImage::Format_MonoLSB, {kBlue}, 0xFF, qRgb(255, 255, 255)},
    };
    Recorded<QImage> posted;
    host.onImage = [&](const QImage& image) { posted.add(image); };
    inspect = [&](IImageObject& image) {
        // Image ids start at 1 and each case processes one frame, so the id less 1 picks the case.
        const auto& c = cases[image.IGetImageId() - 1];
        std::vector<uchar> pixels(8 * 8, c.byte);
        QImage view(pixels.data(), 8, 8, c.format);
        view.setColorTable(c.table);
        image.IShowImage(view, nullptr);
        // The view must still use the caller's memory after the call, so showing it hasn't made it
        // detach.
        EXPECT_EQ(view.constBits(), pixels.data());
    };
    start();
    for (const auto& c : cases) {
        process("Top", flat(8, 8, 50));
        EXPECT_EQ(core->IGetWindowImage("Top_0", nullptr, nullptr).pixel(7, 7), c.colour);
        // The camera's own frame is posted as well, so the shown image is the last one in the
        // list.
        EXPECT_EQ(posted.take().back().pixel(7, 7), c.colour);
    }
}

// An exception on the first image is turned into one message that names the image's file, and the
// next frame is still processed.
TEST_F(Frames, GoOnAfterAnAlgorithmHasCrashed)
{
    const LogCapture log;
    station.configureCameras(R"("Top": {"type": 100})");
    inspect = [](IImageObject& image) {
        if (image.IGetImageId() == 1)
            throw std::runtime_error("crash");
    };
    start();
    station.cameras.camera("Top")->m_baFileName = "one.bmp";
    station.cameras.camera("Top")->push(flat(4, 4, 0));
    process("Top", flat(4, 4, 0));
    EXPECT_EQ(host.count("message 65536 Top ui_error=ERROR: Algorithm Crash!!! Image URL:one.bmp"),
              1);
}

TEST_F(Frames, ArePaintedAndProcessedForAHostThatWantsNoCalls)
{
    const LogCapture log;
    station.configureCameras(kCamera, R"("View": {"device": "Top", "buffer_w": 8, "buffer_h": 8})");
    inspect = [](IImageObject& image) {
        // Without a host, the user data is still a valid pointer, but to an invalid QVariant.
        EXPECT_FALSE(image.IGetUserData()->isValid());
        QImage none;
        image.IShowImage(none, nullptr);
        image.INotifyGui(nullptr);
        image.ISendNamedData("name", 0, "a", 1);
        image.ISendData("a", 1);
        image.ISendMessageMap({});
        image.IAddAlgorithmResult("parts", 1);
    };
    // The cast chooses the overload of init that takes a host, which a bare nullptr would leave
    // open.
    core = station.init(static_cast<IGuiCallback*>(nullptr));
    EXPECT_EQ(core->IInitialize(&engine), 2);
    process("Top", flat(8, 8, 50));
    EXPECT_EQ(core->IGetWindowImage("Top_0", nullptr, nullptr).pixel(0, 0), qRgb(50, 50, 50));
    EXPECT_EQ(
        log.count(QtCriticalMsg, "m_pGuiCallback is null in CGlobalCoreCtrl::IGetVariantById."), 1);
}

TEST_F(Frames, KeepARemovedWindowAliveUntilTheHostHasBeenToldOfThem)
{
    station.configureCameras(kCamera, R"("View": {"device": "Top", "buffer_w": 8, "buffer_h": 8})");
    std::atomic<bool> inside{false};
    std::atomic<bool> removed{false};
    // Holds the library inside the callback until the window has been removed. Removal must
    // therefore return without waiting for the callback, and the window must still be readable
    // afterwards.
    host.onWindow = [&](CImageWindow& window) {
        inside = true;
        EXPECT_TRUE(eventually([&] { return removed.load(); }));
        EXPECT_EQ(window.readyImage().pixel(0, 0), qRgb(50, 50, 50));
    };
    start();
    station.cameras.camera("Top")->push(flat(8, 8, 50));
    ASSERT_TRUE(eventually([&] { return inside.load(); }));
    const QImage held = core->IGetWindowImage("Top_0", nullptr, nullptr);
    // The window was configured as "View", so names are matched without regard to case.
    EXPECT_TRUE(core->IRemoveWindowConfig("VIEW"));
    removed = true;

    station.cameras.camera("Top")->push(flat(8, 8, 60));
    ASSERT_TRUE(eventually([&] { return processed == 2; }));
    // The first frame was reported once, and the second was processed without a report for the
    // removed window.
    EXPECT_EQ(host.count("window Top_0 1"), 1);
    EXPECT_EQ(host.count("window Top_0 2"), 0);
    // An image taken before the removal keeps its pixels, down to the last line.
    EXPECT_EQ(held.constScanLine(7)[0], 50);
}
