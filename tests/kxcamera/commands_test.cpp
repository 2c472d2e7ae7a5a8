#include "kxcamera/camerastation.h"

#include "kxcamera/globalcamera.h"

#include <QDateTime>
#include <QElapsedTimer>

class CameraCommands : public CameraStation
{
protected:
    void SetUp() override
    {
        start(
            R"("A": {"type": 140}, "B": {"type": 105}, "V": {"type": 100, "rely_on_camera": "A"})");
    }

    int count(const std::string& call)
    {
        const Calls calls = script.calls.all();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    /// Waits for the trigger thread to have had its chance several times over: as long as that of
    /// a second pool needs to fire so often.
    void letPassesGoBy()
    {
        constexpr int kPasses = 10;
        CameraScript clockScript;
        TestStation clockStation;
        clockStation.installPlugin("testcamera", "plugins/kxCam_140d", &clockScript);
        CGlobalCamera store({nullptr, clockStation.hostPaths()});
        CCameraPool clock(store);
        clock.IAddCamera("Clock", emDeviceHik);
        clock.ISetTriggerMode(emTriggerModeTimer2, 0, 0);
        clockScript.calls.take();
        clock.Start();
        EXPECT_TRUE(eventually([&] { return clockScript.calls.size() >= kPasses; }));
        clock.Shutdown();
    }
};

using SoftwareTrigger = CameraCommands;

TEST_F(CameraCommands, ReachTheCamerasThatTheyAreMeantFor)
{
    int param = 0;
    const tagCAMERA_CONFIG config;
    const std::pair<std::function<void()>, Calls> cases[] = {
        {[&] { pool->ITriggerCameras(7); }, {"A.ISoftTrigger(7)", "B.ISoftTrigger(7)"}},
        {[&] {
             pool->ITriggerListedCameras({"a", "B", "V"});
         },
         {"B.ISoftTrigger(0)"}},
        {[&] { pool->ITriggerListedCameras({}); }, {}},
        {[&] {
             pool->ICommandListedCameras({"A", "V"});
         },
         {"A.ICommand9"}},
        {[&] { pool->ICommandListedCameras({}); }, {"A.ICommand9", "B.ICommand9"}},
        {[&] { pool->ICamerasCommand5(); }, {"A.ICommand5", "B.ICommand5", "V.ICommand5"}},
        {[&] { pool->ICamerasCommand6(); }, {"A.ICommand6", "B.ICommand6", "V.ICommand6"}},
        {[&] { pool->ISetCameraParam({}, &param); }, {"A.ISetParam", "B.ISetParam", "V.ISetParam"}},
        {[&] { pool->ISetCameraParam("", &param); }, {}},
        {[&] { pool->ISetCameraParam("V", &param); }, {"V.ISetParam"}},
        {[&] { pool->IUpdateCameraConfig("A", &config); }, {"A.ISetParam"}},
        {[&] { pool->ISetVirtualCameraParam("", &param); },
         {"B.ISetVirtualParam", "V.ISetVirtualParam"}},
        {[&] { pool->ISetVirtualCameraParam("B", &param); }, {"B.ISetVirtualParam"}},
        {[&] { pool->ISetVirtualCameraParam("A", &param); }, {}},
        {[&] { pool->IPauseCameras("B"); }, {"B.IPause"}},
        {[&] { pool->IPauseCameras(""); }, {"A.IPause", "B.IPause", "V.IPause"}},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        cases[row].first();
        EXPECT_EQ(script.calls.take(), cases[row].second) << "row " << row;
    }
    EXPECT_EQ(script.camera("A")->lastParam, nullptr);
    EXPECT_EQ(script.camera("V")->lastParam, &param);
}

TEST_F(CameraCommands, ATriggerModeRunsEveryCameraWithTheRateAsItsFrameLimit)
{
    script.onCall = [](TestCamera& camera, const std::string& operation) {
        if (operation == "IRun") {
            EXPECT_EQ(camera.m_nTriggerMode, 4);
            EXPECT_EQ(camera.m_nFixedFrames, 25U);
        }
    };
    pool->ISetTriggerMode(4, 0, 25);
    letPassesGoBy();
    EXPECT_EQ(script.calls.take(), Calls({"A.IRun", "B.IRun", "V.IRun"}));
    EXPECT_EQ(pool->IGetTriggerMode(), 4);
    script.onCall = nullptr;
}

TEST_F(SoftwareTrigger, FiresTheUnlinkedCamerasUntilTheHostTriggers)
{
    for (const int mode : {emTriggerModeTimer2, emTriggerModeTimer3}) {
        pool->ISetTriggerMode(mode, 0, 0);
        ASSERT_TRUE(eventually([&] { return count("B.ITimerTrigger") >= 3; }));
        pool->ITriggerCameras(1);
        letPassesGoBy();

        EXPECT_EQ(pool->IGetTriggerMode(), emTriggerModeHost);
        EXPECT_EQ(count("V.ITimerTrigger"), 0);
        const Calls calls = script.calls.take();
        EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
                  Calls({"V.IRun", "A.ISoftTrigger(1)", "B.ISoftTrigger(1)"}));
    }
}

TEST_F(SoftwareTrigger, FiresNoFasterThanItsRate)
{
    QElapsedTimer timer;
    timer.start();
    pool->ISetTriggerMode(emTriggerModeTimer2, 0, 20);
    ASSERT_TRUE(eventually([&] { return count("A.ITimerTrigger") >= 5; }));
    EXPECT_GE(timer.elapsed(), 4 * 49);
}

TEST_F(SoftwareTrigger, GoesOnPastMidnight)
{
    // A time zone in which the day ends within two seconds.
    const QTime behindUtc = QDateTime::currentDateTimeUtc().time().addSecs(2);
    qputenv("TZ", "KXT" + behindUtc.toString("hh:mm:ss").toLatin1());
    tzset();
    pool->Start();
    pool->ISetTriggerMode(emTriggerModeTimer2, 0, 50);

    ASSERT_TRUE(eventually([] { return QTime::currentTime().hour() == 0; }));
    script.calls.take();
    EXPECT_TRUE(eventually([&] { return count("A.ITimerTrigger") >= 3; }));
}

TEST_F(SoftwareTrigger, RestsWhileTheQueueIsFull)
{
    for (int i = 0; i < CCameraPool::kQueueLimit; ++i)
        script.camera("B")->push(TestFrame::gray(4, 1));
    pool->ISetTriggerMode(emTriggerModeTimer2, 0, 0);
    letPassesGoBy();
    EXPECT_EQ(count("A.ITimerTrigger"), 0);

    pool->IReleaseImage(pool->IPopImage());
    EXPECT_TRUE(eventually([&] { return count("A.ITimerTrigger") > 0; }));
}
