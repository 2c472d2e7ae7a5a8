// Starting and ending the library, its acquisition and its windows.

#include "system/systemtest.h"

#include "support/application.h"
#include "support/plugins/ioctrlscript.h"
#include "support/process.h"

#include <unistd.h>

using LifeCycle = SystemTest;
using Calls = std::vector<std::string>;

// Init gives null both for a record without paths and for no record at all, and freeing after such
// a failure is harmless. With the settings file gone, there is one image thread for each processor
// that is online.
TEST_F(LifeCycle, NeedsARecordWithPathsAndNoFileAtAll)
{
    station.free();
    tagCORECTRL_INI_SETTING withoutPaths = {&host, nullptr};
    EXPECT_EQ(station.init(&withoutPaths), nullptr);
    EXPECT_EQ(station.init(static_cast<tagCORECTRL_INI_SETTING*>(nullptr)), nullptr);
    station.free();

    QFile::remove(station.path("config/corectrl.json"));
    EXPECT_EQ(start(), sysconf(_SC_NPROCESSORS_ONLN));
}

TEST_F(LifeCycle, ReadsItsFilesAfreshAfterEveryFree)
{
    const int processors = sysconf(_SC_NPROCESSORS_ONLN);
    // Only a positive whole number is taken. A negative one, a string and a fraction all fall back
    // to the processor count, and the final 2 shows that the fallback doesn't stick.
    const std::pair<QJsonValue, int> cases[] = {
        {3, 3}, {-1, processors}, {"3", processors}, {2.5, processors}, {2, 2}};
    station.configureCameras(R"("Top": {"type": 140})");
    for (const auto& [configured, threads] : cases) {
        station.writeJson("config/corectrl.json",
                          {{"core_setting", QJsonObject{{"image_threads", configured}}}});
        EXPECT_EQ(start(), threads);
        process("Top", TestFrame::gray(4, 4, TestFrame::kHandedOver));
        station.free();
        // A second free in a row must do nothing.
        station.free();
    }
}

TEST_F(LifeCycle, IsFreedWhileOrAfterTheApplicationObjectIsDestroyed)
{
    station.configureCameras(R"("Top": {"type": 140})");
    station.configureChannels(R"({"name": "127.0.0.2", "type": 5})");
    for (const bool byAChild : {true, false}) {
        start();
        process("Top", TestFrame::gray(4, 4));
        // Children of the application object are deleted in the QObject destructor, after the
        // QCoreApplication part has gone. The free therefore runs without a usable application,
        // and the one below repeats it.
        if (byAChild)
            QObject::connect(new QObject(qApp), &QObject::destroyed, [&] { station.free(); });
        g_application.reset();
        station.free();
        EXPECT_EQ(station.cameras.camera("Top"), nullptr);
        // Gives the next round, and the tests after this one, an application object again.
        startApplication();
    }
}

TEST_F(LifeCycle, LeavesTheHostItsImagesEvenIfThatUnloadsTheLibrary)
{
    // A copy, which nothing else in this process holds.
    const QString copy = station.path("copy.so");
    ASSERT_TRUE(QFile::copy(LiveStation::libraryFile(), copy));
    QLibrary library(copy);
    station.configureCameras("", R"("View": {"device": "Top", "buffer_w": 8, "buffer_h": 8})");
    tagCORECTRL_INI_SETTING setting = {&host, station.hostPaths()};
    core = static_cast<ICoreCtrl*>(
        reinterpret_cast<pfnCoreCtrlInit>(library.resolve("Lib_CoreCtrl_Init"))(&setting));
    core->IInitialize(&engine);
    const QImage held = core->IGetWindowImage("Top_0", nullptr, nullptr);

    library.resolve("Lib_CoreCtrl_Free")();
    EXPECT_TRUE(library.unload());
    // Although the unload succeeds, the library must stay mapped for as long as the held image
    // exists. No frame was ever painted, so the pixel read through it is black.
    EXPECT_TRUE(isLoaded(copy));
    EXPECT_EQ(held.pixel(7, 7), qRgb(0, 0, 0));
}

// The stream pushes a frame every 2 ms, so each new init comes while frames are on their way. It
// must return the same object, not build another.
TEST_F(LifeCycle, ASecondInitKeepsTheStationRunningAndReportsToTheNewHost)
{
    station.configureCameras(R"("Top": {"type": 140})");
    station.cameras.stream("Top", {TestFrame::gray(4, 4), std::chrono::milliseconds(2)});
    start();

    NotingHost successor;
    for (int round = 0; round < 20; ++round) {
        EXPECT_EQ(station.init(&successor), core);
        // Clearing the list after the init means that what is awaited next was reported after it.
        successor.events.take();
        EXPECT_TRUE(eventually([&] { return successor.events.size() > 0; }));
    }
    // The successor is a local that the library still reports to, so the library is freed before
    // it goes out of scope.
    station.free();
}

// A and B both come to the key Top_0, so only A gets a window, while C has index 1 and gets Top_1.
// The 4 equals the 2 configured threads plus these 2 windows. A repeated call makes no windows and
// gives 2.
TEST_F(LifeCycle, AcquisitionMakesEachWindowOnceAndCanBeginAgain)
{
    station.configureThreads(2);
    station.configureCameras(R"("Top": {"type": 140}, "Off": {"type": 140, "auto_open": false})",
                             R"("A": {"device": "Top"}, "B": {"device": "Top"},
                                "C": {"device": "Top", "index": 1})");
    EXPECT_EQ(start(), 4);
    EXPECT_EQ(host.events.take(), Events({"added A Top_0", "added C Top_1"}));
    // "Off" has auto_open false: it is closed and run like the other camera, but never opened.
    EXPECT_EQ(station.cameras.calls.take(),
              Calls({"Off.Create", "Top.Create", "Off.IClose", "Top.IClose", "Top.IOpen",
                     "Off.IRun", "Top.IRun", "Off.IRun", "Top.IRun"}));
    EXPECT_EQ(core->IGetTriggerMode(), 1);
    EXPECT_EQ(core->IInitialize(&engine), 2);

    // Ending twice is harmless and removes the cameras. The next IInitialize makes the windows
    // again, hence 4 once more.
    core->IUninitialize();
    core->IUninitialize();
    EXPECT_EQ(station.cameras.camera("Top"), nullptr);
    EXPECT_EQ(core->IInitialize(&engine), 4);
    process("Top", TestFrame::gray(4, 4));
}

TEST_F(LifeCycle, AWindowThatTheHostRemovesOnHearingOfAnotherIsNotAnnounced)
{
    station.configureCameras(
        "", R"("A": {"device": "Top"}, "B": {"device": "Side"}, "C": {"device": "Rear"})");
    // The host removes B from within the announcement of A, so the windows still to be announced
    // must be looked up anew and not taken from an earlier list.
    host.onEvent = [&](const QString&) { core->IRemoveWindowConfig("B"); };
    EXPECT_EQ(start(), 3);
    EXPECT_EQ(host.events.take(), Events({"added A Top_0", "added C Rear_0"}));
}

TEST_F(LifeCycle, StoppedImageThreadsLeaveFramesQueuedUntilTheyStartAgain)
{
    station.configureCameras(R"("Top": {"type": 140})");
    start();
    // Stopping a second time must do nothing.
    core->IStopImageThreads();
    core->IStopImageThreads();
    const LogCapture log;
    for (int frame = 0; frame < 40; ++frame)
        station.cameras.camera("Top")->push(TestFrame::gray(4, 4, TestFrame::kHandedOver));
    // Nothing takes frames out while the threads are stopped, so the queue grows with each push,
    // and the count of 39 is logged exactly once.
    EXPECT_EQ(log.count(QtWarningMsg, "Camera Image Count:39"), 1);

    core->IStartImageThreads();
    EXPECT_TRUE(eventually([&] { return processed == 40; }));
}

TEST_F(LifeCycle, AWindowIsMadeOnRequestUnlessItsKeyIsTaken)
{
    start();
    const auto width = [&] { return core->IGetWindowImage("Top_0", nullptr, nullptr).width(); };
    tagWINDOW_CONFIG config = {"View", "Top"};
    config.buffer_w = config.buffer_h = 8;
    // With false the configuration is only stored: no window exists yet, so its image is null and
    // 0 wide.
    EXPECT_TRUE(core->ISetWindowConfig("View", config, false));
    EXPECT_EQ(width(), 0);
    // The name matches "View" in spite of its case, and the host hears the name from the
    // configuration.
    EXPECT_TRUE(core->ISetWindowConfig("VIEW", config, true));
    EXPECT_EQ(host.events.take(), Events{"added View Top_0"});

    config.buffer_w = 9;
    // Top_0 is taken, so no second window is made and the old one stays 8 wide. The stored
    // configuration does change to 9, which takes effect once the window has been removed and made
    // again.
    EXPECT_FALSE(core->ISetWindowConfig("View", config, true));
    EXPECT_EQ(width(), 8);
    EXPECT_TRUE(core->IGetWindowConfig("View", &config) && config.buffer_w == 9);

    EXPECT_TRUE(core->IRemoveWindowConfig("View"));
    EXPECT_EQ(core->IGetWindowNames(), QStringList());
    EXPECT_TRUE(core->ISetWindowConfig("View", config, true));
    EXPECT_EQ(width(), 9);
}

TEST_F(LifeCycle, TheHostsCameraCommandsArriveWithTheArgumentsThatTheLibraryAdds)
{
    station.configureCameras(R"("Top": {"type": 140})");
    start();
    station.cameras.calls.take();
    EXPECT_TRUE(core->IOpenCameras());
    EXPECT_TRUE(core->IOpenCamera("Top"));
    core->ISetTriggerMode(4, 25);
    EXPECT_EQ(station.cameras.calls.take(),
              Calls({"Top.IClose", "Top.IOpen", "Top.IClose", "Top.IOpen", "Top.IRun"}));
    // The second argument of ISetTriggerMode reaches the camera as its number of fixed frames.
    EXPECT_EQ(station.cameras.camera("Top")->m_nFixedFrames, 25U);

    tagCAMERA_CONFIG config;
    EXPECT_TRUE(core->IGetCameraConfig("Top", &config));
    EXPECT_TRUE(core->ISetCameraConfig("Top", &config, /*isNew=*/false, /*run=*/true));
    EXPECT_TRUE(core->IPauseCamera("Top"));
    EXPECT_TRUE(core->IRunCamera("Top"));
    EXPECT_TRUE(core->ICloseCamera("Top"));
    // Setting the configuration with run accounts for the first four calls, including two closes
    // in a row. Pausing, running and closing add one call each.
    EXPECT_EQ(station.cameras.calls.take(),
              Calls({"Top.IClose", "Top.IClose", "Top.IOpen", "Top.IRun", "Top.IPause", "Top.IRun",
                     "Top.IClose"}));
}

// The IO thread is kept inside a host callback while the test's thread frees the library. Results
// and outputs must still work at that point, whereas starting acquisition again and running a
// camera are refused.
TEST_F(LifeCycle, ACallbackMayStillUseTheInterfaceWhileTheLibraryIsBeingFreed)
{
    IoCtrlScript io;
    station.installPlugin("testioctrl", "plugins/kxIoCtrld", &io);
    station.configureCameras(R"("Top": {"type": 140})");
    station.configureChannels(R"({"name": "plc", "type": 3, "host_port": -1})");
    const LogCapture quiet;

    std::atomic<bool> inside{false};
    host.onEvent = [&](const QString& event) {
        if (event != "inputs 0 1")
            return;
        // The channels are dismissed once acquisition has ended; the IO thread is then awaited.
        inside = true;
        // The names become empty only when the free below has dismissed the channels, so what
        // follows runs in the middle of it.
        EXPECT_TRUE(eventually([&] { return core->IGetCommNames().isEmpty(); }));
        core->ISetAlgorithmResult("late", 1);
        core->IWriteIo({3, 1, 0});
        core->IStartImageThreads();
        EXPECT_EQ(core->IInitialize(&engine), 0);
        EXPECT_FALSE(core->IRunCamera("Top"));
    };
    // An algorithm is deleted later still, when the channel records are gone.
    station.algorithm.onDelete = [&](IDetectorEngine*) {
        // This output comes too late to reach the IO library, which is why only bit 3 is set at
        // the end.
        core->IWriteIo({4, 1, 0});
        EXPECT_FALSE(core->ISaveCommConfig(station.path("config/communicate.json")));
        core->IGetAlgorithmOption(0)->ISetInt("late", 1);
        core->IGetAlgorithmOption(0)->ISave(true);
    };
    start();
    process("Top", TestFrame::gray(4, 4));
    // The inputs must have been read as 0 once, or the change to 1 would not be reported as
    // "inputs 0 1".
    ASSERT_TRUE(eventually([&] { return io.inputReads > 0; }));
    io.inputs = 1;
    ASSERT_TRUE(eventually([&] { return inside.load(); }));
    station.free();

    EXPECT_EQ(host.count("results late=1"), 1);
    EXPECT_EQ(io.outputs, 1U << 3);
    // The option set during the algorithm's deletion still reaches the disk, so the option store
    // must outlive the algorithms.
    EXPECT_EQ(station.readJson("config/algorithm_0.json.dat"), QJsonObject({{"late", 1}}));
}
