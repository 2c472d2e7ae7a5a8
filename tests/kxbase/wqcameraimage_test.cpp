#include "kxbase/wqcameraimage.h"

#include "support/stillcamera.h"
#include "support/testing.h"

#include <climits>
#include <numeric>

namespace {

std::vector<void*> g_released;

class CameraImage : public testing::Test
{
protected:
    CameraImage()
    {
        g_released.clear();
        camera.m_pConfig = &config;
    }

    /// Gives the camera exactly that many bytes, counting up from first, so that AddressSanitizer
    /// sees any read beyond them.
    void expose(int width, int height, int bytes, uchar first = 1, int bits = 8,
                int format = emImageFormatGray8)
    {
        pixels = std::vector<uchar>(bytes);
        std::iota(pixels.begin(), pixels.end(), first);
        camera.m_pData = pixels.data();
        camera.m_nWidth = width;
        camera.m_nHeight = height;
        camera.m_nBitsPerPixel = bits;
        camera.m_nFormat = format;
    }

    void lendBuffer()
    {
        camera.m_pfnCleanup = [](void* data) { g_released.push_back(data); };
    }

    static std::vector<int> grays(const QImage& image)
    {
        std::vector<int> values;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                values.push_back(qGray(image.pixel(x, y)));
        }
        return values;
    }

    tagCAMERA_CONFIG config;
    StillCamera camera;
    std::vector<uchar> pixels;
};

} // namespace

TEST_F(CameraImage, WrapsALentBufferUntilTheLastCopyGoes)
{
    expose(10, 2, 24);
    lendBuffer();
    auto record = std::make_unique<CWqCameraImage>();
    ASSERT_TRUE(record->SetFrame(&camera));

    QImage copy = record->ToQImage();
    EXPECT_EQ(copy.constBits(), pixels.data());
    EXPECT_EQ(copy.text("bool_func"), "func_true");
    EXPECT_EQ(copy.colorCount(), 256);

    record.reset();
    EXPECT_TRUE(g_released.empty());
    copy = QImage();
    EXPECT_EQ(g_released, std::vector<void*>{pixels.data()});
}

TEST_F(CameraImage, CopiesAnyOtherFrameWithItsPaddedRows)
{
    expose(3, 2, 8);
    CWqCameraImage record;
    ASSERT_TRUE(record.SetFrame(&camera));
    std::fill(pixels.begin(), pixels.end(), 0);
    EXPECT_EQ(grays(record.ToQImage()), std::vector<int>({1, 2, 3, 5, 6, 7}));
}

TEST_F(CameraImage, ReusesACopysMemoryOnlyOnceNobodyHoldsIt)
{
    const auto copyFrame = [&](int width, uchar first) {
        expose(width, 1, width, first);
        CWqCameraImage record;
        record.SetFrame(&camera);
        return record.ToQImage();
    };
    const QImage held = copyFrame(4, 1);
    const uchar* spare = copyFrame(4, 11).constBits();
    const QImage larger = copyFrame(8, 21);

    EXPECT_NE(larger.constBits(), spare);
    EXPECT_EQ(copyFrame(4, 31).constBits(), spare);
    EXPECT_EQ(grays(held), std::vector<int>({1, 2, 3, 4}));
}

TEST_F(CameraImage, GivesItsTrueDepthAndCopiesPixelsOnlyWhileTheyAreShared)
{
    int width = -1, height = -1, bits = -1, bytesPerLine = -1;
    CWqCameraImage record;
    EXPECT_EQ(record.ImageData(width, height, bits, bytesPerLine), nullptr);
    EXPECT_EQ(width, -1);

    expose(10, 2, 24);
    lendBuffer();
    ASSERT_TRUE(record.SetFrame(&camera));
    EXPECT_EQ(record.ImageData(width, height, bits, bytesPerLine), pixels.data());
    EXPECT_EQ(std::tuple(width, height, bits, bytesPerLine), std::tuple(10, 2, 8, 12));

    const QImage posted = record.ToQImage();
    *record.ImageData(width, height, bits, bytesPerLine) = 99;
    EXPECT_EQ(posted.pixelIndex(0, 0), 1);
}

TEST_F(CameraImage, AssemblesRowsOfAnOddWidthUnderTheFirstPushsDescription)
{
    config.name = "Läufer";
    config.id = 4;
    config.algorithm = 5;
    config.algorithm_dll = "key";
    config.height = 3;
    camera.m_nFrameId = 7;
    camera.m_nFrameValue = 8;
    camera.m_baFileName = "saved\\first.BMP";

    CWqCameraImage record;
    expose(3, 2, 6);
    EXPECT_EQ(record.AppendLines(&camera), CWqCameraImage::kRowsMissing);
    camera.m_nFrameId = 9;
    camera.m_baFileName = "second.BMP";
    expose(3, 2, 6, 11);
    EXPECT_EQ(record.AppendLines(&camera), CWqCameraImage::kImageFull);

    EXPECT_EQ(grays(record.ToQImage()), std::vector<int>({1, 2, 3, 4, 5, 6, 11, 12, 13}));
    EXPECT_EQ(*record.CameraName(), "Läufer");
    EXPECT_EQ(*record.ImagePath(), "saved/first.BMP");
    EXPECT_EQ(*record.AlgorithmDll(), "key");
    EXPECT_EQ(
        std::tuple(record.CameraId(), record.AlgorithmId(), record.ImageId(), record.FrameValue()),
        std::tuple(4, 5, 7U, 8));
}

TEST_F(CameraImage, StaysInsideBothBuffersWhenTheGeometryChangesInMidImage)
{
    config.height = 3;
    CWqCameraImage record;
    expose(4, 1, 4);
    record.AppendLines(&camera);
    expose(2, 1, 2, 11);
    record.AppendLines(&camera);
    expose(5, 4, 120, 21, 48, emImageFormatRgb48);
    EXPECT_EQ(record.AppendLines(&camera), CWqCameraImage::kImageFull);
    EXPECT_EQ(grays(record.ToQImage()),
              std::vector<int>({1, 2, 3, 4, 11, 12, 0, 0, 21, 22, 23, 24}));
}

TEST_F(CameraImage, RefusesABadFrameAndLeavesItsBufferWithTheCamera)
{
    const std::pair<const char*, void (*)(ICameraObject&)> faults[] = {
        {"no record", [](ICameraObject& c) { c.m_pConfig = nullptr; }},
        {"no buffer", [](ICameraObject& c) { c.m_pData = nullptr; }},
        {"no width", [](ICameraObject& c) { c.m_nWidth = 0; }},
        {"negative height", [](ICameraObject& c) { c.m_nHeight = -1; }},
        {"overflowing width", [](ICameraObject& c) { c.m_nWidth = INT_MAX; }},
        {"unknown format", [](ICameraObject& c) { c.m_nFormat = 6; }},
    };
    lendBuffer();
    for (const auto& [name, spoil] : faults) {
        SCOPED_TRACE(name);
        camera.m_pConfig = &config;
        expose(4, 1, 4);
        spoil(camera);
        CWqCameraImage record;
        EXPECT_FALSE(record.SetFrame(&camera));
        EXPECT_EQ(record.AppendLines(&camera), CWqCameraImage::kAppendFailed);
        EXPECT_TRUE(record.ToQImage().isNull());
    }
    EXPECT_TRUE(g_released.empty());
}

TEST_F(CameraImage, SavesABmpThatReadsBack)
{
    const TestStation station;
    camera.m_baFileName = station.path("db\\frame.dat").toUtf8();
    expose(3, 2, 8);
    CWqCameraImage record;
    ASSERT_TRUE(record.SetFrame(&camera) && record.SaveBmp());

    const QImage rgb = record.ToRGB32(0, 0);
    EXPECT_EQ(CWqCameraImage::FromQImageFormat(rgb), emImageFormatRgb32);
    EXPECT_EQ(grays(QImage::fromData(station.read("db/frame.dat"), "BMP")), grays(rgb));
}

TEST(ImageFormat, IsKnownByItsExactNameExceptForRgb48)
{
    const std::pair<const char*, int> cases[] = {{"GRAY8", 1},  {"RGB24", 2},  {"RGB32", 3},
                                                 {"GRAY16", 4}, {"BGR24", 11}, {"BGR32", 12},
                                                 {"RGB48", 0},  {"rgb32", 0},  {"None", 0}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(CWqCameraImage::FormatFromName(name), code) << name;
}
