#pragma once

#include "kxbase/wqcameraimage.h"
#include "kxcamera/camerapool.h"
#include "support/plugins/camerascript.h"
#include "support/testing.h"

using Calls = std::vector<std::string>;
using Images = std::vector<std::unique_ptr<CWqCameraImage>>;

/// The camera module in a station that has the test plug-in for the types 100 to 109 and 140 to
/// 149. The fixture is the module's host.
class CameraStation : public testing::Test, public ICameraCallback
{
protected:
    CameraStation()
    {
        station.installPlugin("testcamera", "plugins/kxCam_100d", &script);
        station.installPlugin("testcamera", "plugins/kxCam_140d", &script);
    }

    void TearDown() override
    {
        Lib_Camera_Free();
        EXPECT_EQ(script.buffersOut, 0);
        EXPECT_EQ(script.overlappingCalls, 0);
    }

    /// Starts the module with these "devices".
    void load(const QByteArray& devices)
    {
        station.write("config/camera.json", R"({"devices": {)" + devices + "}}");
        pool = static_cast<CCameraPool*>(Lib_Camera_Init(&setting));
    }

    /// The same, and then makes, opens and runs the cameras, and forgets the calls so far.
    void start(const QByteArray& devices)
    {
        load(devices);
        pool->ICreateCameras();
        pool->IOpenCameras(true);
        pool->ISetTriggerMode(emTriggerModeHost, 0, 0);
        script.calls.take();
    }

    tagCAMERA_CONFIG record(const QString& name)
    {
        tagCAMERA_CONFIG config;
        EXPECT_TRUE(pool->IGetCameraConfig(name, &config)) << name.toStdString();
        return config;
    }

    emDeviceState state(const QString& name) { return record(name).state; }

    int push(const std::string& name, const TestFrame& frame)
    {
        return script.camera(name)->pushOnOwnThread(frame);
    }

    Images popAll()
    {
        Images images;
        while (CWqCameraImage* image = pool->IPopImage())
            images.emplace_back(image);
        return images;
    }

    QVariant IGetVariantById(int id) override { return userData(id); }
    void INewCameraImage(const QVariantMap& /*message*/) override {}

    TestStation station;
    CameraScript script;
    tagCAMERA_INI_SETTING setting = {this, station.hostPaths()};
    std::function<QVariant(int)> userData = [](int id) { return QVariant(id); };
    CCameraPool* pool = nullptr;
};

/// The bytes of an image's pixels, without the padding.
inline std::vector<uchar> bytesOf(const QImage& image)
{
    std::vector<uchar> bytes;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        bytes.insert(bytes.end(), row, row + image.width() * image.depth() / 8);
    }
    return bytes;
}
