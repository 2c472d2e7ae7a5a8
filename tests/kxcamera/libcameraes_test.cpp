#include "kxcamera/camerastation.h"

using CameraPlugins = CameraStation;

TEST_F(CameraPlugins, AreFoundByTheDecadeOfTheTypeHoweverTheDirectoryEnds)
{
    for (const char* directory : {"plugins", "plugins/", "plugins\\"}) {
        const QByteArray path = station.path(directory).toUtf8();
        EXPECT_TRUE(CLibCameraes(path).LoadCameraApi(static_cast<emKxDeviceType>(149)));
    }
}

TEST_F(CameraPlugins, ThatFailToLoadAreLoggedAndTriedAgain)
{
    station.installPlugin("testtarsel", "plugins/kxCam_160d");
    load(R"("Missing": {"type": 150}, "NoExports": {"type": 160})");
    const LogCapture log;
    EXPECT_EQ(pool->ICreateCameras(), 0);
    EXPECT_TRUE(pool->IGetDeviceList(emDeviceVimba).isEmpty());
    EXPECT_EQ(log.count(QtCriticalMsg, "Failed to Load camera's dll: "), 3);
    EXPECT_EQ(log.count(QtCriticalMsg, "plugins\\kxCam_150d; ERROR: "), 2);

    station.installPlugin("testcamera", "plugins/kxCam_150d", &script);
    EXPECT_EQ(pool->ICreateCameras(), 1);
}

TEST_F(CameraPlugins, ListDevicesThroughALiveCameraOfTheTypeOrElseATemporaryOne)
{
    start(R"("A": {"type": 140})");
    EXPECT_EQ(pool->IGetDeviceList(emDeviceHik), QStringList("device of type 140"));
    EXPECT_EQ(script.calls.take(), Calls({"A.IGetDeviceList"}));
    EXPECT_EQ(pool->IGetDeviceList(static_cast<emKxDeviceType>(141)),
              QStringList("device of type 141"));
    EXPECT_EQ(script.calls.take(), Calls({".Create", ".IGetDeviceList", ".Delete"}));
}

TEST_F(CameraPlugins, SearchForDevicesWhileTheLiveCamerasAreTriggered)
{
    std::atomic<int> triggers{0};
    script.onCall = [&](TestCamera&, const std::string& operation) {
        if (operation == "ITimerTrigger") {
            ++triggers;
        } else if (operation == "IGetDeviceList") {
            const int before = triggers;
            EXPECT_TRUE(eventually([&] { return triggers > before; }));
        }
    };
    start(R"("A": {"type": 140})");
    pool->ISetTriggerMode(emTriggerModeTimer2, 0, 0);
    EXPECT_EQ(pool->IGetDeviceList(emDeviceVirtualCamera), QStringList("device of type 100"));
    Lib_Camera_Free();
    script.onCall = nullptr;
}

TEST_F(CameraPlugins, FinishASearchBeforeTheModuleIsFreed)
{
    std::atomic<bool> searching{false};
    std::atomic<bool> freed{false};
    script.onCall = [&](TestCamera&, const std::string& operation) {
        if (operation != "IGetDeviceList")
            return;
        searching = true;
        EXPECT_TRUE(eventually([&] { return !script.camera("A"); }));
        QThread::msleep(100); // Time for a shut-down that doesn't wait to show itself.
        EXPECT_FALSE(freed);
    };
    start(R"("A": {"type": 140})");
    std::thread search([&] {
        EXPECT_EQ(pool->IGetDeviceList(emDeviceVirtualCamera), QStringList("device of type 100"));
    });
    EXPECT_TRUE(eventually([&] { return searching.load(); }));
    Lib_Camera_Free();
    freed = true;
    search.join();
}

TEST_F(CameraPlugins, SearchAgainFromInsideTheLogLineOfAFailedSearch)
{
    load("");
    QStringList devices;
    const LogCapture log([&] { devices = pool->IGetDeviceList(emDeviceHik); });
    EXPECT_EQ(pool->IGetDeviceList(emDeviceVimba), QStringList());
    EXPECT_EQ(devices, QStringList("device of type 140"));
}

TEST_F(CameraPlugins, MayChangeTheTypeInATemporaryCamerasRecord)
{
    load("");
    script.onCall = [](TestCamera& camera, const std::string&) {
        camera.m_pConfig->type = emDeviceVimba;
    };
    EXPECT_EQ(pool->IGetDeviceList(emDeviceHik), QStringList("device of type 150"));
}

TEST_F(CameraPlugins, DeleteTheCamerasTheyMadeWhateverTheRecordSaysByThen)
{
    CameraScript other;
    station.installPlugin("testcamera", "plugins/kxCam_150d", &other);
    start(R"("A": {"type": 140}, "B": {"type": 150})");
    tagCAMERA_CONFIG config = record("A");
    config.type = emDeviceVimba;
    ASSERT_TRUE(pool->ISetCameraConfig("A", &config, false, false));

    // No live camera has the type now, but its plug-in is still in use.
    pool->IGetDeviceList(emDeviceHik);
    pool->IDestroyCameras();
    EXPECT_EQ(script.calls.take().back(), "A.Delete");
    EXPECT_EQ(other.calls.take().back(), "B.Delete");
}
