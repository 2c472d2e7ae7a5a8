#include "kxcamera/framesaving.h"

#include "kxcamera/camerastation.h"

#include <QDateTime>
#include <QDir>

#include <climits>
#include <thread>

class FrameSaving : public CameraStation
{
protected:
    /// Starts the camera "A" afresh, saving into the station's "db" directory.
    void startSaving(const QByteArray& keys)
    {
        Lib_Camera_Free();
        start(R"("A": {"folder": ".\\db", )" + keys + "}");
    }

    /// Pushes the frame and reads the file that its image names.
    QImage pushAndLoad(const TestFrame& frame)
    {
        push("A", frame);
        const Images images = popAll();
        EXPECT_EQ(images.size(), 1U);
        return images.empty() ? QImage() : QImage(QString::fromUtf8(*images[0]->ImagePath()));
    }
};

TEST(FrameFileName, HoldsTheCameraTheLocalTimeAndTheFrameNumber)
{
    qputenv("TZ", "KXT-5:30");
    tzset();
    tagCAMERA_CONFIG config;
    config.folder = "D:\\img\\";
    config.name = "L\\i/n*e?<>|:2";
    config.save_img_suffix = ".BMP";

    const auto check = [&] {
        const QDateTime before = QDateTime::currentDateTime();
        const QString name = MakeImageFileName(4'000'000'000, &config);
        const QDateTime after = QDateTime::currentDateTime();
        const QString format = R"('D:\img\Line2_'yyyy_MM_dd_hh_mm_ss_zzz'_4000000000.BMP')";
        const QDateTime named = QDateTime::fromString(name, format);
        EXPECT_TRUE(before <= named && named <= after) << name.toStdString();
        return before.toSecsSinceEpoch();
    };

    // On a new thread, which remembers no time from another zone, and until the second changes.
    std::thread([&] {
        const qint64 first = check();
        EXPECT_TRUE(eventually([&] { return check() > first || HasFailure(); }));
    }).join();
}

TEST_F(FrameSaving, FilesReadBackAsTheFramesPushed)
{
    const std::tuple<emImageFormat, int, QImage::Format> formats[] = {
        {emImageFormatGray8, 8, QImage::Format_Grayscale8},
        {emImageFormatGray16, 16, QImage::Format_RGB16},
        {emImageFormatRgb24, 24, QImage::Format_RGB888},
        {emImageFormatBgr24, 24, QImage::Format_RGB888},
        {emImageFormatRgb32, 32, QImage::Format_RGB32},
        {emImageFormatBgr32, 32, QImage::Format_RGB32},
    };
    const auto colours = [](const QImage& image) {
        return bytesOf(image.convertToFormat(QImage::Format_RGB888));
    };
    for (const QByteArray suffix : {".BMP", ".png"}) {
        startSaving(R"("type": 140, "save": 1, "save_img_suffix": ")" + suffix + '"');
        for (const auto kind : {TestFrame::kCopied, TestFrame::kLineScan}) {
            for (const auto& [format, bits, meaning] : formats) {
                const TestFrame frame = TestFrame::pattern(5, 3, format, bits, kind);
                const QImage pushed(frame.pixels.data(), 5, 3, frame.rowLength(), meaning);
                EXPECT_EQ(colours(pushAndLoad(frame)), colours(pushed.copy()))
                    << suffix.constData() << ", kind " << kind << ", format " << format;
            }
        }
    }
}

TEST_F(FrameSaving, RowsOfAnAbsurdDepthAreNeitherSavedNorQueued)
{
    startSaving(R"("type": 140, "save": 1)");
    TestFrame frame = TestFrame::gray(17, 2, TestFrame::kLineScan);
    for (const int bits : {INT_MAX - 7, INT_MAX, 1 << 28, -8}) {
        frame.bitsPerPixel = bits;
        push("A", frame);
    }
    EXPECT_TRUE(popAll().empty());
    EXPECT_TRUE(QDir(station.path("db")).isEmpty());
}

TEST_F(FrameSaving, SwapsRedAndBlueInTheFileAlone)
{
    startSaving(R"("type": 140, "save": 1, "savefile_rgb_swapped": 1)");
    const TestFrame frame = TestFrame::pattern(1, 1, emImageFormatBgr24, 24, TestFrame::kWrapped);
    EXPECT_EQ(pushAndLoad(frame).pixel(0, 0), qRgb(2, 1, 0));
    EXPECT_EQ(frame.pixels, std::vector<uchar>({0, 1, 2, 3}));
}

TEST_F(FrameSaving, NamesEveryFrameButWritesOnlyForSave1IntoAFolderThatExists)
{
    startSaving(R"("type": 140, "save": 2)");
    EXPECT_TRUE(pushAndLoad(TestFrame::gray(4, 1)).isNull());
    EXPECT_TRUE(script.camera("A")->m_baFileName.startsWith(station.path("db/A_").toUtf8()));

    tagCAMERA_CONFIG config = record("A");
    config.save = 1;
    config.folder = ".\\missing";
    pool->IUpdateCameraConfig("A", &config);
    EXPECT_TRUE(pushAndLoad(TestFrame::gray(4, 1)).isNull());
    EXPECT_TRUE(script.camera("A")->m_baFileName.startsWith(station.path("missing/A_").toUtf8()));
}

TEST_F(FrameSaving, LeavesAVirtualCameraItsOwnFileName)
{
    startSaving(R"("type": 100, "save": 1)");
    const QByteArray own = station.path("db/own.bmp").toUtf8();
    script.camera("A")->m_baFileName = own;
    push("A", TestFrame::gray(4, 1));
    EXPECT_EQ(*popAll().at(0)->ImagePath(), own);
    EXPECT_TRUE(QDir(station.path("db")).isEmpty());
}
