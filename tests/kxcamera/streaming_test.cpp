// The host at work on cameras whose own threads are pushing. A deadlock ends in CTest's timeout.

#include "kxcamera/camerastation.h"

#include "support/repeater.h"

using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 300;

} // namespace

class Streaming : public CameraStation
{
protected:
    bool anotherPushArrives()
    {
        const qint64 before = script.pushes;
        return eventually([&] { return script.pushes > before; });
    }

    LogCapture log; ///< Keeps the warnings of a full queue out of the output.
};

TEST_F(Streaming, APushAtItsFrameLimitEndsWhileTheHostIsJoiningItsThread)
{
    script.obeyFrameLimit = true;
    script.stream("A", {TestFrame::gray(4, 1)});
    load(R"("A": {"type": 140}, "0 first": {"type": 140})");

    // The host's pass over the cameras releases the push, so by then it holds the camera map.
    std::atomic<bool> pushing{false};
    std::atomic<bool> hostIsInside{false};
    userData = [&](int) {
        pushing = true;
        EXPECT_TRUE(eventually([&] { return hostIsInside.load(); }));
        return record("A").id;
    };
    script.onCall = [&](TestCamera& camera, const std::string&) {
        if (&camera == script.camera("0 first"))
            hostIsInside = true;
    };

    const std::pair<std::function<void()>, emDeviceState> cases[] = {
        {[&] { pool->IPauseCameras({}); }, emDeviceStatePaused},
        {[&] { pool->ICloseCameras(); }, emDeviceStateClosed},
        {[&] { pool->IDestroyCameras(); }, emDeviceStateUninitialized},
    };
    pool->ICreateCameras();
    for (const auto& [stop, expected] : cases) {
        pushing = false;
        hostIsInside = false;
        pool->IRunCamera("A");
        ASSERT_TRUE(eventually([&] { return pushing.load(); }));
        stop();
        EXPECT_EQ(state("A"), expected);
        const Calls calls = script.calls.take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.IPause(own push)"), 1);
    }
    script.onCall = nullptr;
}

TEST_F(Streaming, CamerasAreClosedRemovedAndReplacedInMidStream)
{
    script.recordCalls = false;
    script.stream("Area", {TestFrame::gray(33, 8, TestFrame::kHandedOver), 20us});
    script.stream("Line", {TestFrame::gray(33, 3, TestFrame::kLineScan), 20us});
    start(R"("Area": {"type": 140}, "Line": {"type": 141, "height": 10},
             "View": {"type": 100, "rely_on_camera": "Area"})");
    const tagCAMERA_CONFIG configs[] = {record("Area"), record("Line"), record("View")};
    pool->ISetTriggerMode(emTriggerModeTimer2, 0, 0);
    const Repeater imageThread([&] {
        for (const auto& image : popAll())
            pool->ISetCameraParam(*image->CameraName(), nullptr);
    });

    for (int round = 0; round < kRounds; ++round) {
        const tagCAMERA_CONFIG& config = configs[round % 3];
        script.obeyFrameLimit = round % 5 == 0;
        pool->IRunCameras();
        if (!script.obeyFrameLimit) {
            ASSERT_TRUE(anotherPushArrives());
        }
        if (round % 4 == 0)
            pool->ICloseCamera(config.name);
        if (round % 2 == 0)
            pool->IRemoveCamera(config.name);
        ASSERT_TRUE(pool->ISetCameraConfig(config.name, &config, true, true));
        pool->LinkVirtualCameras();
    }
}

TEST_F(Streaming, EveryFrameGoesByOneWholeVersionOfItsRecord)
{
    script.recordCalls = false;
    script.stream("A", {TestFrame::gray(4, 1, TestFrame::kLineScan)});
    start(R"("A": {"type": 140, "folder": "0"})");
    const Repeater host([&, config = record("A")]() mutable {
        config.folder = QString::number(++config.algorithm);
        pool->IUpdateCameraConfig("A", &config);
    });

    int checked = 0;
    EXPECT_TRUE(eventually([&] {
        for (const auto& image : popAll()) {
            EXPECT_EQ(image->ImagePath()->split('/').at(0).toInt(), image->AlgorithmId());
            ++checked;
        }
        return checked >= 10 * kRounds || HasFailure();
    }));
}

TEST_F(Streaming, RecordsAreListedWhileOthersComeAndGo)
{
    load(R"("Kept": {"id": -1, "showname": "kept"})");
    script.refuseToCreate = true;
    std::atomic<int> rounds{0};
    const Repeater host([&] {
        tagCAMERA_CONFIG config;
        config.name = "Brief";
        config.type = emDeviceHik;
        pool->ISetCameraConfig(config.name, &config, true, false);
        pool->ISetWindowConfig("Brief", {"Brief", "Kept"}, false);
        pool->IRemoveCamera(config.name);
        pool->IRemoveWindowConfig("Brief");
        ++rounds;
    });
    while (rounds < 10 * kRounds) {
        ASSERT_EQ(pool->IGetCameraNamesById().at(0), "Kept");
        ASSERT_EQ(pool->IGetShowNames().value("Kept"), "kept");
        ASSERT_LE(pool->IGetWindowConfigs().size(), 1);
    }
}
