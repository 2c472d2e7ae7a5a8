/*
 * Runs the image-processing host against scripted plug-ins and checks which plug-in answers a
 * frame, how long its objects and options live, and how failures and the shut-down behave. A test
 * installs plug-ins in the station, starts the host, and sends StillFrame objects through it. The
 * frame's key picks the plug-in, whose code calls back into the AlgorithmScript given at
 * installation. The script gets the test's engine, through which it reaches the host's option
 * stores. Plug-ins therefore have to be installed before the host first looks for them, and
 * scripts have to outlive the shut-down.
 */
#include "kximgproc/imgproc.h"

#include "kximgproc/stillframe.h"
#include "support/onthreads.h"
#include "support/plugins/algorithmscript.h"
#include "support/process.h"
#include "support/testing.h"

#include <QScopeGuard>

#include <deque>
#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

/// The host's engine, through which an algorithm reaches its options.
class IDetectorEngine
{
public:
    // Needs imgProc to be set, so a test may ask for options only after its host has been made.
    IAlgorithmOption* option(int id) const { return imgProc->IGetAlgorithmOption(id); }

    IImgProc* imgProc = nullptr;
};

namespace {

constexpr char kDefaultPlugin[] = "plugins/kxAlgorithmd";
constexpr char kOptionsFile[] = "config/algorithm_1.json.dat";
constexpr int kDefaultResult = 100;

class ImageProcessing : public testing::Test
{
protected:
    // Runs while the fixture's members still exist, so plug-ins deleting their objects can still
    // reach their scripts and the engine. It also runs after tests that have shut down themselves
    // or never called Lib_ImgProc_Init, so Free has to bear both.
    void TearDown() override { Lib_ImgProc_Free(); }

    /// Installs a plug-in that answers every frame with the result.
    AlgorithmScript& install(const QString& place = kDefaultPlugin, int result = kDefaultResult)
    {
        AlgorithmScript& script = scripts.emplace_back();
        script.process = [result](IImageObject*, int, IDetectorEngine*) { return result; };
        station.installPlugin("testalgorithm", place, &script);
        return script;
    }

    void start() { engine.imgProc = Lib_ImgProc_Init(&setting); }

    int process(StillFrame& frame) { return engine.imgProc->IImageProcess(&frame, &engine); }

    int process(int id, const QByteArray& key)
    {
        StillFrame frame(id, key);
        return process(frame);
    }

    // The count is the total so far, not the increase since the last call, because the frame and
    // the log both keep what they have recorded. The logged text has two spaces after the
    // exclamation marks, the message for the user interface only one.
    void expectCrashReports(StillFrame& frame, int count) const
    {
        const QVariantMap message = {
            {"ui_error", "ERROR: Algorithm Crash!!! Image URL:D:\\größe\\1.bmp"}};
        EXPECT_EQ(frame.messages.all(), std::vector<QVariantMap>(count, message));
        EXPECT_EQ(log.count(QtWarningMsg, "ERROR: Algorithm Crash!!!  Image URL:D:\\größe\\1.bmp"),
                  count);
    }

    const LogCapture log;
    // Declared before setting, which takes its paths from here when the fixture is built.
    TestStation station;
    const tagIMGPROC_INI_SETTING setting = {station.hostPaths()};
    // A deque, since plug-ins hold the address of their script and emplace_back must not move the
    // earlier ones, as a vector's would.
    std::deque<AlgorithmScript> scripts;
    IDetectorEngine engine;
};

} // namespace

TEST_F(ImageProcessing, StartsOnceAndOnlyWithPaths)
{
    const tagIMGPROC_INI_SETTING noPaths;
    EXPECT_EQ(Lib_ImgProc_Init(nullptr), nullptr);
    EXPECT_EQ(Lib_ImgProc_Init(&noPaths), nullptr);

    start();
    ASSERT_NE(engine.imgProc, nullptr);
    EXPECT_EQ(Lib_ImgProc_Init(&setting), engine.imgProc);
    // With no plug-in installed, the start fails once to load the default. A count of 1 after the
    // second Init shows that it did not try again.
    EXPECT_EQ(log.count(QtDebugMsg, "Failed to Load dll: "), 1);
    EXPECT_EQ(engine.imgProc->IImageProcess(nullptr, &engine), 0);
}

TEST_F(ImageProcessing, ChoosesThePlugInByKeyAndFallsBackToTheDefault)
{
    install();
    // The same name stands in both directories. Result 1 instead of 2 shows that the plug-in
    // directory is searched before the application's.
    install("plugins/kxAlgorithmd_both", 1);
    install("kxAlgorithmd_both", 2);
    install("kxAlgorithmd_app", 3);
    install("plugins/kxAlgorithmd_00", 4);
    install("plugins/kxAlgorithmd_", 5);
    // Its result 6 is expected nowhere: key "0" means the default even when a plug-in of that name
    // exists.
    install("plugins/kxAlgorithmd_0", 6);
    install("plugins/kxAlgorithmd_größe.2", 7);
    install("plugins/kxAlgorithmd_idzero", 8);
    station.installPlugin("testhalfalgorithm", "plugins/kxAlgorithmd_half");
    station.write("plugins/kxAlgorithmd_junk.so", "no library");
    start();

    const struct
    {
        int id;
        QByteArray key;
        int result;
    } frames[] = {
        {1, "both", 1},
        {1, "app", 3},
        {1, "00", 4},
        {1, "", 5},
        {1, "größe.2", 7},
        {1, "0", kDefaultResult},
        {1, "missing", kDefaultResult},
        {1, "half", kDefaultResult},
        {1, "junk", kDefaultResult},
        {0, "idzero", kDefaultResult},
        // An object, once made, serves its key whatever the id.
        {1, "idzero", kDefaultResult},
        {0, "both", 1},
    };
    // The order of the rows matters. Id 0 gets the default for a new key, so "idzero" stays with
    // the default when id 1 follows, while "both" already has its object from the first row and
    // answers 1 even for id 0.
    for (const auto& [id, key, result] : frames)
        EXPECT_EQ(process(id, key), result) << id << ' ' << key.constData();

    const QString app = station.hostPaths()->szAppDir;
    const QString plugins = station.hostPaths()->szPluginDir;
    // A plug-in found nowhere is reported with the application directory, a file that is no
    // library with the plug-in directory where it lies.
    for (const QString& line : {"Failed to Load dll: " + app + "kxAlgorithmd_missing",
                                "Failed to Load dll: " + plugins + "kxAlgorithmd_junk",
                                "Failed to get functions from " + plugins + "kxAlgorithmd_half"})
        EXPECT_EQ(log.count(QtDebugMsg, line), 1) << line.toStdString();

    Lib_ImgProc_Free();
    for (const AlgorithmScript& script : scripts)
        EXPECT_EQ(script.deleted, script.created);
}

TEST_F(ImageProcessing, AKeyCannotLeadOutOfThePlugInDirectory)
{
    install();
    install("elsewhere/library", 1);
    // Makes kxAlgorithmd_x a real directory. Without it the path through "x/.." would not resolve,
    // and the test would pass even if keys could climb out.
    station.write("plugins/kxAlgorithmd_x/file", "");
    start();

    EXPECT_EQ(process(1, "x/../../elsewhere/library"), kDefaultResult);
    EXPECT_EQ(process(1, "x\\..\\..\\elsewhere\\library"), kDefaultResult);
    EXPECT_EQ(log.count(QtDebugMsg, "Failed to Load dll: "), 2);
}

TEST_F(ImageProcessing, APlugInThatFailedIsNotTriedAgain)
{
    start();
    // Neither this plug-in nor the default exists, so no algorithm is left to answer and the
    // result is 0.
    EXPECT_EQ(process(1, "late"), 0);
    EXPECT_TRUE(QFile::exists(station.path("db/algorithm.db")));

    install();
    install("plugins/kxAlgorithmd_late", 1);
    EXPECT_EQ(process(1, "late"), 0);
    EXPECT_EQ(process(0, "0"), 0);
    // One failure is the default's at the start, the other that of "late". Installing both
    // afterwards changes neither the results nor this count.
    EXPECT_EQ(log.count(QtDebugMsg, "Failed to Load dll: "), 2);
}

TEST_F(ImageProcessing, APlugInStaysLoadedAfterTheShutDown)
{
    const QString plugin = station.installPlugin("testalgorithm", kDefaultPlugin);
    start();
    Lib_ImgProc_Free();
    EXPECT_TRUE(isLoaded(plugin));
}

TEST_F(ImageProcessing, TwoThreadsHaveAnObjectEachAndShareOneOptionStore)
{
    StillFrame frame(1, "0");
    Recorded<IAlgorithmOption*> stores;
    AlgorithmScript& script = install();
    script.process = [&](IImageObject* image, int id, IDetectorEngine* host) {
        EXPECT_EQ(image, &frame);
        stores.add(host->option(id));
        // The first frame of each thread waits here for the other's. A host that let in one frame
        // at a time would run into the time limit and return 0 instead of 1.
        return eventually([&] { return stores.size() >= 2; }); // Both are inside at once.
    };
    start();

    onThreads(2, [&](int) {
        for (int count = 0; count < 3; ++count)
            EXPECT_EQ(process(frame), 1);
    });
    // Two threads with three frames each make six entries, all the same store.
    EXPECT_EQ(stores.all(), std::vector<IAlgorithmOption*>(6, engine.option(1)));
    EXPECT_NE(engine.option(2), engine.option(1));
    EXPECT_EQ(script.created, 2);
    // Both threads have ended, yet their objects stay until the shut-down.
    EXPECT_EQ(script.deleted, 0);

    Lib_ImgProc_Free();
    EXPECT_EQ(script.deleted, 2);
}

TEST_F(ImageProcessing, AnAlgorithmThatAlwaysThrowsIsReportedEveryTimeAndItsOptionsAreSaved)
{
    AlgorithmScript& script = install();
    script.process = [](IImageObject*, int id, IDetectorEngine* host) -> int {
        host->option(id)->ISetInt("frames", host->option(id)->IGetInt("frames", 0) + 1);
        // An int is no std::exception, so the host has to catch everything, not just the standard
        // types.
        throw 42;
    };
    start();

    StillFrame frame(1, "0");
    for (int count = 0; count < 3; ++count)
        EXPECT_EQ(process(frame), 0);
    expectCrashReports(frame, 3);
    // The object that threw is kept and used again for the next frame.
    EXPECT_EQ(script.created, 1);
    EXPECT_EQ(station.readJson(kOptionsFile), QJsonObject({{"frames", 3}}));
}

TEST_F(ImageProcessing, ACreationThatRefusesOrThrowsIsTriedAgainOnTheNextFrame)
{
    AlgorithmScript& script = install();
    start();
    StillFrame frame(1, "0");

    script.onCreate = [](IDetectorEngine*) { return false; };
    // A refusal gives 0 without a crash report; only the exception below is reported.
    EXPECT_EQ(process(frame), 0);
    expectCrashReports(frame, 0);

    script.onCreate = [](IDetectorEngine*) -> bool { throw std::runtime_error("no licence"); };
    EXPECT_EQ(process(frame), 0);
    expectCrashReports(frame, 1);

    script.onCreate = nullptr;
    EXPECT_EQ(process(frame), kDefaultResult);
}

TEST_F(ImageProcessing, ADeletionThatThrowsDoesNotStopTheShutDown)
{
    AlgorithmScript& script = install();
    script.onDelete = [](IDetectorEngine*) { throw 42; };
    start();
    // Objects are made per key, so these two keys give two objects of the default plug-in, and the
    // second must be deleted although the first deletion throws.
    process(0, "a");
    process(0, "b");

    Lib_ImgProc_Free();
    EXPECT_EQ(script.deleted, 2);
    EXPECT_EQ(log.count(QtWarningMsg, "Algorithm_Delete threw"), 2);
}

TEST_F(ImageProcessing, AnAlgorithmReachesOptionsWhileItIsMadeAndDeleted)
{
    IAlgorithmOption* kept = nullptr; // As an algorithm does, it asks for its own store once.

    // Also from a thread of its own that it waits for, which no recursive lock would let through.
    const auto saveOptions = [&](IDetectorEngine* host, int newId, const QString& key) {
        // Each call names an id not used before, 2 while the object is made and 3 while it is
        // deleted, so the host has to make a new store at that moment. If it held a lock around
        // the plug-in's call, this thread would wait for it forever.
        onThreads(1, [&](int) { EXPECT_TRUE(host->option(newId)->ISaveData(key, 0, "data")); });
        kept->ISetInt(key, newId);
        return kept->ISave(true);
    };
    AlgorithmScript& script = install();
    script.onCreate = [&](IDetectorEngine* host) {
        kept = host->option(1);
        return saveOptions(host, 2, "made");
    };
    script.onDelete = [&](IDetectorEngine* host) { saveOptions(host, 3, "deleted"); };
    start();
    EXPECT_EQ(process(1, "0"), kDefaultResult);
    // No frame follows, so this value reaches the file only through the ISave in onDelete. That
    // needs the store to outlive the algorithm's object.
    kept->ISetInt("unsaved", 4);

    Lib_ImgProc_Free();
    EXPECT_EQ(station.readJson(kOptionsFile),
              QJsonObject({{"made", 2}, {"unsaved", 4}, {"deleted", 3}}));
}

TEST_F(ImageProcessing, BlobsAndSavedOptionsSurviveARestart)
{
    install();
    start();
    engine.option(1)->ISetString("before the frame", "saved");
    process(1, "0");
    // Options are saved after a frame, not by the shut-down itself, so this one is gone after the
    // restart. The blob below is written at once and needs no frame.
    engine.option(1)->ISetString("after the frame", "lost");
    EXPECT_TRUE(engine.option(1)->ISaveData("mask", 2, "blob"));

    Lib_ImgProc_Free();
    start();
    QByteArray blob;
    EXPECT_TRUE(engine.option(1)->ILoadData("mask", 2, &blob));
    EXPECT_EQ(blob, "blob");
    EXPECT_EQ(engine.option(1)->IToVariantMap(), QVariantMap({{"before the frame", "saved"}}));
    EXPECT_EQ(process(1, "0"), kDefaultResult);
}

TEST_F(ImageProcessing, AFrameWithNothingChangedTouchesNoFile)
{
    install().process = [](IImageObject*, int id, IDetectorEngine* host) {
        return host->option(id)->IGetInt("limit", 5);
    };
    start();
    // The first frame may load the plug-in and read the options; the watch starts only after it.
    EXPECT_EQ(process(1, "0"), 5);

    const int watch = inotify_init1(IN_NONBLOCK);
    const auto closeWatch = qScopeGuard([watch] { close(watch); });
    // IN_ALL_EVENTS also covers opening and reading, so even a look at a file would count.
    for (const char* directory : {"config", "db", "plugins"})
        ASSERT_GE(inotify_add_watch(watch, station.path(directory).toUtf8(), IN_ALL_EVENTS), 0);
    // Thanks to IN_NONBLOCK, read returns -1 instead of waiting when nothing has happened.
    const auto touched = [watch] {
        char events[4096];
        return read(watch, events, sizeof events) > 0;
    };

    EXPECT_EQ(process(1, "0"), 5);
    EXPECT_FALSE(touched());

    // The counter-check: a changed option has to be written, which also proves that the watch
    // works.
    engine.option(1)->ISetInt("limit", 6);
    EXPECT_EQ(process(1, "0"), 6);
    EXPECT_TRUE(touched());
}

TEST_F(ImageProcessing, TheShutDownTurnsNewFramesAwayAndWaitsForThoseInside)
{
    std::atomic<bool> inside = false;
    AlgorithmScript& script = install();
    script.process = [&](IImageObject*, int id, IDetectorEngine* host) {
        // Only the frame with id 1 stays inside. Those with id 2 return 1 at once, until the host
        // turns them away with 0 and so ends the wait.
        if (id == 1) {
            inside = true;
            // Stay until another thread's frame shows that the shut-down has begun.
            onThreads(1, [&](int) { EXPECT_TRUE(eventually([&] { return !process(2, "0"); })); });
            EXPECT_EQ(script.deleted, 0);
            host->option(id)->ISetInt("finished", 1);
        }
        return 1;
    };
    start();

    std::thread imageThread([&] { process(1, "0"); });
    // Free must not come before the frame is inside, or the frame itself would be turned away.
    EXPECT_TRUE(eventually([&] { return inside.load(); }));
    Lib_ImgProc_Free();
    EXPECT_EQ(station.readJson(kOptionsFile), QJsonObject({{"finished", 1}}));
    imageThread.join();
}

TEST_F(ImageProcessing, NoFrameSlipsPastAStop)
{
    constexpr int kRounds = 30;
    install();
    for (int round = 0; round < kRounds; ++round) {
        CImgProc imgProc(&setting);
        // Points to a local object, so the engine is usable only within this round.
        engine.imgProc = &imgProc;
        imgProc.Start();

        std::atomic<bool> flowing = false;
        std::thread imageThread([&] {
            // Ends only when Stop makes the host answer 0, which is why the join comes after Stop.
            while (process(1, "0") != 0)
                flowing = true;
        });
        EXPECT_TRUE(eventually([&] { return flowing.load(); }));

        // A frame that got in behind Stop would make its option store anew, from this file.
        station.writeJson(kOptionsFile, {{"stale", true}});
        imgProc.Stop();
        imageThread.join();
        // Emptied before the store is asked for: a store made only now is empty, while one made by
        // a late frame would still hold "stale".
        station.writeJson(kOptionsFile, {});
        ASSERT_EQ(engine.option(1)->IToVariantMap(), QVariantMap());
    }
}
