#include "kxcamera/camerastation.h"

using CameraPool = CameraStation;
using LinkedCameras = CameraStation;

namespace {

constexpr char kSourceAndView[] =
    R"("Source": {"type": 140}, "View": {"type": 100, "rely_on_camera": "Source"})";

tagCAMERA_CONFIG configOf(const QString& name, int exposure)
{
    tagCAMERA_CONFIG config;
    config.name = name;
    config.type = emDeviceHik;
    config.exposure = exposure;
    return config;
}

} // namespace

TEST_F(CameraPool, TakesACameraThroughItsWholeLifeCycle)
{
    load(R"("A": {"type": 140})");
    const auto expect = [&](const Calls& calls, emDeviceState expected) {
        EXPECT_EQ(script.calls.take(), calls);
        EXPECT_EQ(state("A"), expected);
    };
    EXPECT_FALSE(pool->IOpenCamera("A", true) || pool->IRunCamera("A") || pool->IPauseCamera("A")
                 || pool->ICloseCamera("A"));
    expect({}, emDeviceStateUninitialized);
    EXPECT_EQ(pool->ICreateCameras(), 1);
    EXPECT_EQ(pool->ICreateCameras(), 1);
    expect({"A.Create"}, emDeviceStateInitialized);
    EXPECT_TRUE(pool->IOpenCamera("A", false));
    expect({"A.IOpen"}, emDeviceStateOpened);
    EXPECT_TRUE(pool->IRunCamera("A"));
    expect({"A.IRun"}, emDeviceStateRunning);
    EXPECT_TRUE(pool->IPauseCamera("A"));
    expect({"A.IPause"}, emDeviceStatePaused);
    EXPECT_TRUE(pool->ICloseCamera("A"));
    expect({"A.IClose"}, emDeviceStateClosed);
    pool->IDestroyCameras();
    expect({"A.IPause", "A.IClose", "A.IPause", "A.IClose", "A.Delete"},
           emDeviceStateUninitialized);

    EXPECT_EQ(pool->ICreateCameras(), 1);
    EXPECT_TRUE(pool->IRemoveCamera("A"));
    EXPECT_TRUE(pool->IRemoveCamera("A"));
    EXPECT_EQ(script.calls.take(), Calls({"A.Create", "A.IPause", "A.IClose", "A.Delete"}));
    EXPECT_TRUE(pool->IGetCameraNames().isEmpty());
}

TEST_F(CameraPool, ReportsWhatThePluginRefusesAndLeavesTheState)
{
    start(R"("A": {"type": 140})");
    script.openResult = script.runResult = 2;
    EXPECT_FALSE(pool->IOpenCamera("A", true));
    EXPECT_FALSE(pool->IRunCamera("A"));
    EXPECT_EQ(state("A"), emDeviceStateClosed);

    const tagCAMERA_CONFIG config = configOf("B", 1);
    EXPECT_FALSE(pool->ISetCameraConfig("B", &config, true, false));
    script.openResult = 1;
    EXPECT_FALSE(pool->ISetCameraConfig("B", &config, false, true));
    script.refuseToCreate = true;
    EXPECT_FALSE(pool->ISetCameraConfig("B", &config, true, false));
    EXPECT_FALSE(pool->IAddCamera("C", emDeviceHik));
    EXPECT_EQ(pool->ICreateCameras(), 1);
}

TEST_F(CameraPool, CanKeepOnlyTheNewCamerasThatOpen)
{
    load(R"("A": {"type": 140}, "B": {"type": 140})");
    script.onCall = [&](TestCamera& camera, const std::string&) {
        script.openResult = camera.m_pConfig->name == "A" ? 0 : 2;
    };
    EXPECT_EQ(pool->CreateAndOpenCameras(), 1);
    EXPECT_EQ(script.calls.take(),
              Calls({"A.Create", "A.IOpen", "A.Delete", "B.Create", "B.IOpen"}));
    EXPECT_EQ(state("A"), emDeviceStateUninitialized);
    EXPECT_EQ(state("B"), emDeviceStateOpened);
}

TEST_F(CameraPool, ReopensACameraWithANewRecordOrReplacesIt)
{
    start(R"("A": {"type": 140})");
    tagCAMERA_CONFIG config = configOf("A", 5);
    EXPECT_TRUE(pool->ISetCameraConfig("A", &config, false, false));
    EXPECT_EQ(script.calls.take(), Calls({"A.IClose", "A.IClose", "A.IOpen"}));
    EXPECT_EQ(script.camera("A")->m_pConfig->exposure, 5);

    EXPECT_TRUE(pool->ISetCameraConfig("A", &config, true, true));
    EXPECT_EQ(script.calls.take(), Calls({"A.IPause", "A.IClose", "A.Delete", "A.Create",
                                          "A.IClose", "A.IOpen", "A.IRun"}));
    EXPECT_EQ(state("A"), emDeviceStateRunning);

    config.name = "B";
    EXPECT_FALSE(pool->ISetCameraConfig("B", &config, false, true));
    EXPECT_EQ(pool->IGetCameraNames(), QStringList("A"));
    EXPECT_FALSE(pool->ISetCameraConfig("Other", &config, true, true));
    EXPECT_EQ(pool->IGetCameraNames(), QStringList({"A", "B"}));
    EXPECT_EQ(script.calls.take(), Calls());
}

TEST_F(CameraPool, AnAddedCameraSharesOneRecordWithTheHostOnceItIsConfigured)
{
    load(R"("Stored": {"type": 150})");
    for (const char* name : {"Fresh", "Stored"}) {
        ASSERT_TRUE(pool->IAddCamera(name, emDeviceHik));
        EXPECT_FALSE(pool->IAddCamera(name, emDeviceHik));
    }
    EXPECT_EQ(pool->IGetCameraNames(), QStringList("Stored"));

    for (const char* name : {"Fresh", "Stored"}) {
        const tagCAMERA_CONFIG* held = script.camera(name)->m_pConfig;
        tagCAMERA_CONFIG config = configOf(name, 5);
        EXPECT_TRUE(pool->ISetCameraConfig(name, &config, false, true));
        EXPECT_EQ(held->exposure, 5);
        EXPECT_EQ(state(name), emDeviceStateRunning);

        config.exposure = 6;
        EXPECT_TRUE(pool->IUpdateCameraConfig(name, &config));
        EXPECT_EQ(held->exposure, 6);
    }
}

TEST_F(CameraPool, AnAddedCameraTakesTheValuesOfARecordWithAnotherName)
{
    load("");
    ASSERT_TRUE(pool->IAddCamera("A", emDeviceHik));
    const tagCAMERA_CONFIG config = configOf("B", 5);
    EXPECT_TRUE(pool->ISetCameraConfig("A", &config, false, false));
    pool->IRemoveCamera("B");
    EXPECT_EQ(script.camera("A")->m_pConfig->exposure, 5);
    EXPECT_EQ(script.camera("A")->m_pConfig->name, "A");
}

TEST_F(CameraPool, RefusesNullRecordsAndChangesNothing)
{
    const tagCAMERA_INI_SETTING withoutPaths = {this, nullptr};
    EXPECT_EQ(Lib_Camera_Init(nullptr), nullptr);
    EXPECT_EQ(Lib_Camera_Init(&withoutPaths), nullptr);

    start(R"("A": {"type": 140})");
    pool->ISetWindowConfig("W", {"W", "A"}, false);
    EXPECT_FALSE(pool->IFindCameraConfig(0, nullptr));
    EXPECT_FALSE(pool->IGetCameraConfig("A", nullptr));
    EXPECT_FALSE(pool->IUpdateCameraConfig("A", nullptr));
    EXPECT_FALSE(pool->ISetCameraConfig("A", nullptr, false, true));
    EXPECT_FALSE(pool->ISetCameraConfig("A", nullptr, true, true));
    EXPECT_FALSE(pool->IGetWindowConfig("W", nullptr));
    EXPECT_EQ(script.calls.take(), Calls());
}

TEST_F(CameraPool, IsMadeOnceAndFreedWithItsCamerasAndFrames)
{
    start(R"("A": {"type": 140, "height": 9})");
    EXPECT_EQ(Lib_Camera_Init(&setting), pool);
    EXPECT_EQ(pool->IGetHostPaths(), station.hostPaths());
    push("A", TestFrame::gray(4, 1, TestFrame::kHandedOver));
    push("A", TestFrame::gray(4, 1, TestFrame::kLineScan));

    Lib_Camera_Free();
    EXPECT_EQ(script.camera("A"), nullptr);
    EXPECT_EQ(script.buffersOut, 0);
    load(R"("B": {})");
    EXPECT_EQ(pool->IGetCameraNames(), QStringList("B"));
}

TEST_F(LinkedCameras, AreThoseOfType100WhoseSourceLives)
{
    station.write("settings/app.json", R"({"user": {"enable_cameras": ["Auto", "Type105"]}})");
    load(R"("Auto": {"type": 100, "rely_on_camera": "Source"},
            "Manual": {"type": 100, "rely_on_camera": "Source"},
            "Orphan": {"type": 100, "rely_on_camera": "Gone"},
            "Source": {"type": 140},
            "Type105": {"type": 105, "rely_on_camera": "Source"})");
    pool->ICreateCameras();
    script.calls.take();
    const ICameraObject* source = script.camera("Source");
    QList<ICameraObject*> linked = {script.camera("Auto")};

    EXPECT_EQ(pool->IOpenAutoCameras(false), 1);
    EXPECT_EQ(script.calls.take(), Calls({"Auto.IOpen", "Type105.IOpen"}));
    EXPECT_EQ(source->m_listDependents, linked);

    EXPECT_EQ(pool->IOpenCameras(true), 1);
    linked.append(script.camera("Manual"));
    EXPECT_EQ(source->m_listDependents, linked);
    EXPECT_EQ(script.camera("Manual")->GetSourceCamera(), source);
    EXPECT_EQ(script.camera("Orphan")->GetSourceCamera(), nullptr);
}

TEST_F(LinkedCameras, ASourceRestsWhileADependentLeavesOrJoins)
{
    start(kSourceAndView);
    const tagCAMERA_CONFIG view = record("View");
    std::vector<int> dependents;
    script.onCall = [&](TestCamera& camera, const std::string&) {
        if (&camera == script.camera("Source"))
            dependents.push_back(camera.m_listDependents.size());
    };

    pool->IRemoveCamera("View");
    EXPECT_EQ(script.calls.take(),
              Calls({"View.IPause", "Source.IPause", "Source.IRun", "View.IClose", "View.Delete"}));
    pool->ISetCameraConfig("View", &view, true, false);
    script.calls.take();
    pool->LinkVirtualCameras();
    EXPECT_EQ(script.calls.take(), Calls({"Source.IPause", "Source.IRun"}));

    EXPECT_EQ(dependents, std::vector({1, 0, 0, 1}));
    EXPECT_EQ(state("Source"), emDeviceStateRunning);
    script.onCall = nullptr;
}

TEST_F(LinkedCameras, ASourceAtItsFrameLimitIsWaitedForButNotRunAgain)
{
    script.obeyFrameLimit = true;
    start(kSourceAndView);
    push("Source", TestFrame::gray(4, 1));
    script.calls.take();

    pool->IRemoveCamera("View");
    EXPECT_EQ(script.calls.take(),
              Calls({"View.IPause", "Source.IPause", "View.IClose", "View.Delete"}));
    EXPECT_EQ(state("Source"), emDeviceStatePaused);
}

TEST_F(LinkedCameras, ADependentRunsOnWithoutItsSource)
{
    start(kSourceAndView);
    pool->IRemoveCamera("Source");
    EXPECT_EQ(script.calls.take(), Calls({"Source.IPause", "View.IPause", "View.IRun",
                                          "Source.IClose", "Source.Delete"}));
    EXPECT_EQ(script.camera("View")->GetSourceCamera(), nullptr);
    EXPECT_EQ(state("View"), emDeviceStateRunning);
}

TEST_F(LinkedCameras, ThatRelyOnThemselvesOrEachOtherCanBeRemoved)
{
    start(R"("A": {"type": 100, "rely_on_camera": "B"}, "B": {"type": 100, "rely_on_camera": "A"},
             "Self": {"type": 100, "rely_on_camera": "Self"})");
    pool->IRemoveCamera("Self");
    pool->IRemoveCamera("A");
    EXPECT_EQ(script.camera("B")->GetSourceCamera(), nullptr);
    EXPECT_TRUE(script.camera("B")->m_listDependents.isEmpty());
}
