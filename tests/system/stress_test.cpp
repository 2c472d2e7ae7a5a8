// One station under every kind of use at once.
//
// KX_STRESS_SECONDS makes it run longer. KX_STRESS_SEED chooses other steps; how the threads
// interleave is up to the machine.

#include "support/livestation.h"
#include "support/plugins/ioctrlscript.h"
#include "support/plugins/usbhidscript.h"
#include "support/process.h"
#include "support/ptycontroller.h"
#include "support/quiethost.h"
#include "support/repeater.h"
#include "support/tcppeer.h"
#include "support/testing.h"

#include <kx/imagewindow.h>

#include <QDir>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <set>

using namespace std::chrono_literals;

namespace {

using Random = QRandomGenerator;

constexpr int kDefaultSeconds = 4;
constexpr int kStepsPerLife = 150;
// How long the first host thread may go without finishing a step. The drain, the free and the next
// start all fall between two steps, so they have to fit in as well.
constexpr int kHangMs = 90'000;

// Has to match the id of "Line" in configure().
constexpr int kLineCameraId = 3;
// The "Line" record has a height of 12 and each push brings 4 rows, so 12 / 4 = 3 pushes complete
// an image. Change one of the three and the ledger opens the wrong tickets.
constexpr int kPushesPerLineImage = 3;
constexpr char kPeerAddress[] = "127.0.0.2";

// A variable that is set but holds no number gives 0, not the fallback.
int setting(const char* name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

bool oneIn(int odds, Random& random)
{
    return random.bounded(odds) == 0;
}

// Returns a copy, so the caller may change a picked record without touching the list that the host
// threads share. The list must not be empty.
template <typename List>
auto pick(const List& list, Random& random)
{
    return list[random.bounded(static_cast<int>(std::size(list)))];
}

// Gives 1 to 80 bytes. With six values to draw from, a given pair of bytes turns up about once in
// 36 places rather than once in 65536. A zero may be among them, so the length has to be passed
// along.
QByteArray garbage(Random& random)
{
    QByteArray bytes(1 + random.bounded(80), '\0');
    for (char& byte : bytes)
        byte = pick(std::array{'\xCA', '\x01', 'D', 'E', '\0', 'x'}, random);
    return bytes;
}

/// Knows which images are in the queue or on their way to an algorithm. Each carries a ticket as
/// its user data, which the library asks for once it has accepted a push.
class Ledger
{
public:
    // Opens a ticket when the push completes an image. For the line camera that is the third,
    // sixth, ninth push and so on since it was last closed; the tickets of the pushes between are
    // handed out but stay unopened, so redeeming one of them fails.
    qint64 issue(int cameraId)
    {
        const std::lock_guard lock(m_mutex);
        ++m_lastTicket;
        // The count goes up only for the line camera, because the || stops at the first test for
        // the others.
        if (cameraId != kLineCameraId || ++m_linePushes % kPushesPerLineImage == 0)
            m_open.insert(m_lastTicket);
        return m_lastTicket;
    }

    /// False for a ticket that has been redeemed before, or that no complete image had.
    bool redeem(qint64 ticket)
    {
        const std::lock_guard lock(m_mutex);
        ++m_redeemed;
        return m_open.erase(ticket) == 1;
    }

    // Rows of an unfinished image are dropped with the close. Without the reset, a close after two
    // pushes would make the next push count as the third and open a ticket for an image that has
    // just begun.
    void lineCameraWasClosed()
    {
        const std::lock_guard lock(m_mutex);
        m_linePushes = 0;
    }

    // For images that were still queued when the library was freed. Called any earlier, it would
    // make an image on its way look as if it had been processed twice. The ticket numbers run on,
    // so a ticket from one life cannot match one from the next.
    void writeOff()
    {
        const std::lock_guard lock(m_mutex);
        m_open.clear();
    }

    bool isSettled() const
    {
        const std::lock_guard lock(m_mutex);
        return m_open.empty();
    }

    qint64 redeemed() const
    {
        const std::lock_guard lock(m_mutex);
        return m_redeemed;
    }

private:
    mutable std::mutex m_mutex;
    std::set<qint64> m_open;
    qint64 m_lastTicket = 0;
    qint64 m_linePushes = 0;
    qint64 m_redeemed = 0;
};

// Runs a station through its lives while two host threads and a thread of peers work on it at
// random. The library asks the fixture for a ticket per push and the scripted algorithm redeems
// it, which shows images that are processed twice or not at all.
class Stress : public testing::Test, public QuietHost
{
protected:
    Stress()
    {
        QLoggingCategory::setFilterRules("kx.*=false");
        configure();
        scriptPlugins();
    }

    // Filter rules hold for the whole process, so they are cleared for the tests that follow.
    ~Stress() override { QLoggingCategory::setFilterRules({}); }

    /// From Lib_CoreCtrl_Init to Lib_CoreCtrl_Free, with two host threads and the peers at work.
    void liveOnce(Random& random)
    {
        // Each thread gets its own generator, seeded from the caller's, since one generator must
        // not be used by several threads at once. The peers start before the library and stop
        // after it is freed, so both ends of its life happen under traffic.
        const Repeater peers([this, own = Random(random())]() mutable { actAsPeers(own); });
        core = station.init(this);
        core.load()->IInitialize(nullptr);
        // Done once, in the first life, and before the second host starts: pick() needs filled
        // lists, and from then on the threads read them without a lock.
        if (cameras.isEmpty())
            rememberRecords();
        {
            // The inner block ends this thread before the drain. Otherwise it could set the paused
            // cameras running again, and the queue might not empty.
            const Repeater secondHost([this, own = Random(random())]() mutable { actAsHost(own); });
            for (int step = 0; step < kStepsPerLife; ++step) {
                actAsHost(random);
                if (oneIn(15, random))
                    interruptAcquisition(random);
                ++progress;
            }
        }
        // About two lives in three wait for the queue to empty; the others free the library with
        // images still in it.
        if (!oneIn(3, random))
            expectQueueToDrain();
        // Callbacks may still answer through the library while it is being freed, so core is
        // cleared after that, and the tickets left over are written off last.
        station.free();
        core = nullptr;
        ledger.writeOff();
    }

    // Looks at what the last of the competing saves has left. Any other file in the directory has
    // to be readable JSON too, so half-written leftovers also fail.
    void expectFilesToLoad() const
    {
        EXPECT_TRUE(station.readJson("config/camera.json").value("devices").isObject());
        EXPECT_TRUE(station.readJson("config/communicate.json").value("COM").isArray());
        for (const QString& name : QDir(station.path("config")).entryList(QDir::Files))
            EXPECT_FALSE(station.readJson("config/" + name).isEmpty()) << name.toStdString();
    }

    /// The scripts keep a record of everything, which a long run has no room for.
    void forgetRecordings()
    {
        controller.packets.take();
        usb.packets.take();
        io.writes.take();
        io.calls.take();
    }

    // Steps finished by the first host thread in all lives, which the watchdog looks at.
    std::atomic<qint64> progress{0};
    std::atomic<qint64> bytesReceived{0};
    // Null between lives. The callbacks that send through it test for that, and it is atomic
    // because the library's threads read it while the test thread sets it.
    std::atomic<ICoreCtrl*> core{nullptr};
    Ledger ledger;
    FreePort port;
    PtyController controller{PtyController::echo};
    UsbHidScript usb;
    IoCtrlScript io;
    // Declared after the ledger, the scripts and the controller, so that it is destroyed before
    // them: its plugins and callbacks refer to them.
    LiveStation station;

private:
    void configure()
    {
        station.configureThreads(4);
        station.configureCameras(
            R"("Lent": {"id": 1, "type": 140, "algorithm_dll": "0", "folder": ".\\db"},
               "Copied": {"id": 2, "type": 142, "algorithm_dll": "missing", "folder": ".\\db"},
               "Line": {"id": 3, "type": 141, "algorithm": 1, "height": 12, "folder": ".\\db"},
               "Virtual": {"id": 4, "type": 100, "rely_on_camera": "Lent"})",
            R"("A": {"device": "Lent", "images": 3, "buffer_w": 31, "buffer_h": 50, "mirror": 1},
               "B": {"device": "Lent", "index": 1, "buffer_w": 64, "buffer_h": 64, "buffers": 1},
               "C": {"device": "Copied", "buffer_w": 33, "buffer_h": 9, "bitsperpixel": 24,
                     "rgb_swapped": true, "cache_origin": true},
               "D": {"device": "Line", "images": 2, "buffer_w": 9, "buffer_h": 9,
                     "bitsperpixel": 8})");
        // The server and client channels share a port, so the library can talk to itself. The
        // arg() call with three arguments replaces all markers in one pass, so a percent sign in
        // the controller's path would do no harm.
        station.configureChannels(
            QString(R"({"name": "%1", "trigger_interval": 10, "meterdecode_interval": 10},
                       {"name": "usb", "type": 2, "meterdecode_interval": 10},
                       {"name": "server", "type": 4, "listen_address": "127.0.0.1",
                        "listen_port": %2},
                       {"name": "client", "type": 3, "host_port": %2},
                       {"name": "127.0.0.1", "type": 5}, {"name": "%3", "type": 5})")
                .arg(controller.path(), QString::number(port.number()), kPeerAddress)
                .toUtf8());
    }

    void scriptPlugins()
    {
        station.installPlugin("testusbhid", "plugins/usbhid", &usb);
        station.installPlugin("testioctrl", "plugins/kxIoCtrld", &io);

        // Numbered by its pushes, a line-scan image would leave gaps for its window to wait on.
        TestFrame rows = TestFrame::gray(33, 4, TestFrame::kLineScan);
        rows.number = 1;
        station.cameras.recordCalls = false;
        station.cameras.stream("Line", {rows, 300us});
        station.cameras.stream("Lent", {TestFrame::gray(50, 20, TestFrame::kHandedOver), 1ms});
        station.cameras.stream("Copied", {TestFrame::pattern(35, 9, emImageFormatRgb24, 24), 1ms});
        station.cameras.onCall = [this](TestCamera& camera, const std::string& operation) {
            if (operation == "IClose" && camera.m_pConfig->id == kLineCameraId)
                ledger.lineCameraWasClosed();
        };
        station.algorithm.process = [this](IImageObject* image, int id, IDetectorEngine*) {
            inspect(*image, *core.load()->IGetAlgorithmOption(id));
            return 0;
        };
    }

    /// Keeps the records as configured, to put back what has been removed.
    void rememberRecords()
    {
        ICoreCtrl& library = *core;
        // Appends an empty record and has the library fill it in place.
        for (const QString& name : library.IGetCameraNames())
            library.IGetCameraConfig(name, &*cameras.insert(cameras.end(), {}));
        for (const QString& name : library.IGetWindowNames())
            library.IGetWindowConfig(name, &*windows.insert(windows.end(), {}));
        for (const QString& name : library.IGetCommNames())
            library.IGetCommConfig(name, &*channels.insert(channels.end(), {}));
    }

    // Runs on the library's threads. The ticket's remainders choose the rarer actions, which
    // spares a random generator shared between threads: ticket 185, for instance, is 5 * 37, so
    // its image is shown and then ends in the exception.
    void inspect(IImageObject& image, IAlgorithmOption& options)
    {
        const qint64 ticket = image.IGetUserData()->toLongLong();
        EXPECT_TRUE(ledger.redeem(ticket)) << "processed twice: " << ticket;

        int width = 0, height = 0, bits = 0, bytesPerLine = 0;
        // Writes the last byte that the reported size allows, which touches memory out of bounds
        // if the buffer is shorter than it claims.
        image.IGetImageData(width, height, bits, bytesPerLine)[height * bytesPerLine - 1] = 0;
        const double box[] = {-5, 2, double(ticket % 90), 9};
        image.IDrawShape(static_cast<int>(ticket % 7), box, sizeof(box));
        image.IAddAlgorithmResult("frames", options.IGetInt("step", 1));
        image.IGetAlgorithmShared()->IGetInt("shift", 0);

        if (QImage shown; ticket % 5 == 0)
            image.IShowImage(shown, nullptr);
        if (ticket % 23 == 0)
            image.ISetCameraParam(nullptr);
        if (const tagCOMM_REQUEST request = {"usb", 'R'}; ticket % 61 == 0)
            image.ISendFrame(&request, "reject", 6);
        if (ticket % 211 == 0)
            options.ISetValue("last", ticket);
        if (ticket % 307 == 0)
            expectBlobToReadBack(options, QByteArray::number(ticket));
        // Comes last, when the ticket has been redeemed, so an image whose algorithm throws still
        // counts as processed.
        if (ticket % 37 == 0)
            throw std::runtime_error("crash");
    }

    // The blob is both key and content. It is made from a ticket, so calls that run at the same
    // time do not meet in one entry, and the delete keeps entries from piling up.
    static void expectBlobToReadBack(IAlgorithmOption& options, const QByteArray& blob)
    {
        QByteArray loaded;
        EXPECT_TRUE(options.ISaveData(blob, 1, blob) && options.ILoadData(blob, 1, &loaded)
                    && options.IDeleteData(blob));
        EXPECT_EQ(loaded, blob);
    }

    // One random call, shared out by topic: 0 to 3 go to a camera, 4 and 5 to a window, 6 to 8 to
    // a channel and 9 to the values. With the pause at the end, the 150 steps of a life take at
    // least 150 ms.
    void actAsHost(Random& random)
    {
        ICoreCtrl& library = *core;
        const int topic = random.bounded(10);
        if (topic < 4)
            operateCamera(library, pick(cameras, random), random);
        else if (topic < 6)
            operateWindow(library, pick(windows, random), random);
        else if (topic < 9)
            operateChannel(library, pick(channels, random), random);
        else
            operateValues(library, random);
        std::this_thread::sleep_for(1ms);
    }

    // The record comes by value, so what is changed or looked up here does not reach the
    // remembered one.
    void operateCamera(ICoreCtrl& library, tagCAMERA_CONFIG camera, Random& random)
    {
        station.cameras.obeyFrameLimit = oneIn(6, random);
        camera.exposure = random.bounded(1000);
        camera.discard = oneIn(10, random);
        // A step that is listed twice has twice the chance. Of 15 draws, one removes the camera
        // and two set its record with both flags, so that the station does not run out of cameras.
        // Windows and channels are weighted alike.
        const std::function<void()> steps[] = {
            [&] { library.IOpenCamera(camera.name); },
            [&] { library.ICloseCamera(camera.name); },
            [&] { library.IPauseCamera(camera.name); },
            [&] { library.IRunCamera(camera.name); },
            [&] { library.IRemoveCamera(camera.name); },
            [&] { library.IAddCamera("Added", camera.type), library.IRemoveCamera("Added"); },
            [&] { library.IUpdateCameraConfig(camera.name, &camera); },
            [&] { library.ISetCameraConfig(camera.name, &camera, false, true); },
            [&] { library.ISetCameraConfig(camera.name, &camera, true, true); },
            [&] { library.ISetCameraConfig(camera.name, &camera, true, true); },
            [&] { library.IOpenCameras(), library.ISetTriggerMode(1, 0); },
            [&] { library.ISetTriggerMode(random.bounded(4), random.bounded(200)); },
            [&] { library.ITriggerCameras(0); },
            [&] { library.IGetCameraNamesById(), library.IFindCameraConfig(0, &camera); },
            [&] { library.IGetShowNames(), library.IGetDeviceList(camera.type); },
        };
        pick(steps, random)();
    }

    static void operateWindow(ICoreCtrl& library, tagWINDOW_CONFIG window, Random& random)
    {
        // Joins device and index, which gives "Lent_1" for window B.
        const QString key = window.device + '_' + QString::number(window.index);
        window.images = random.bounded(5);
        QString url;
        const std::function<void()> steps[] = {
            [&] { library.IRemoveWindowConfig(window.name); },
            [&] { library.ISetWindowConfig(window.name, window, true); },
            [&] { library.ISetWindowConfig(window.name, window, true); },
            [&] {
                // The copy reads all the pixels, while other threads may be replacing the image or
                // removing its window.
                library.IGetWindowImage(key, nullptr, &url), library.IGetOriginImage(key).copy();
            },
        };
        pick(steps, random)();
    }

    static void operateChannel(ICoreCtrl& library, tagCOMM_CONFIG channel, Random& random)
    {
        const QByteArray name = channel.name.toUtf8();
        // The callback captures nothing, so it refers to no local of this call, however late an
        // answer comes.
        const tagCOMM_REQUEST request = {name, 'Q', [](quint32, const uchar*, int, void*) {}};
        const QByteArray bytes = garbage(random);
        channel.state = oneIn(5, random) ? emCommStateOpened : emCommStateClosed;
        const std::function<void()> steps[] = {
            [&] { library.IOpenComm(channel.name); },
            [&] { library.ICloseComm(channel.name); },
            [&] { library.IDeleteComm(channel.name); },
            [&] { library.ISetCommEnabled(channel.name, !oneIn(4, random)); },
            [&] { library.ISetCommConfig(channel.name, &channel, false); },
            [&] { library.ISetCommConfig(channel.name, &channel, true); },
            [&] { library.ISetCommConfig(channel.name, &channel, true); },
            [&] { library.ISendFrame(&request, bytes, bytes.size()); },
            [&] { library.IGetCommNames(), library.IGetCommConfig(channel.name, &channel); },
        };
        pick(steps, random)();
    }

    void operateValues(ICoreCtrl& library, Random& random)
    {
        // Both host threads may save the same file at once, and both saves have to succeed. The
        // values "step" and "shift" are read in inspect() while they are being set here.
        const std::function<void()> steps[] = {
            [&] { EXPECT_TRUE(library.ISaveCameraConfig(station.path("config/camera.json"))); },
            [&] { EXPECT_TRUE(library.ISaveCommConfig(station.path("config/communicate.json"))); },
            [&] { library.IGetAlgorithmOption(random.bounded(5))->ISetInt("step", 2); },
            [&] { library.IGetAlgorithmOption(random.bounded(5))->ISave(false); },
            [&] { library.ISetSharedValue("shift", random.bounded(3)); },
            [&] { library.ISetAlgorithmResult("frames", 0); },
            [&] {
                library.IWriteIo({static_cast<quint8>(random.bounded(40)), 1, 60});
            },
        };
        pick(steps, random)();
    }

    /// These must not overlap, so only the first host thread takes them.
    void interruptAcquisition(Random& random)
    {
        ICoreCtrl& library = *core;
        // One interruption in four takes the whole library down and up; the others stop the image
        // threads for the length of one host step. The ledger is not written off in either case,
        // so images queued before still have to be processed afterwards.
        if (oneIn(4, random)) {
            library.IUninitialize();
            library.IInitialize(nullptr);
        } else {
            library.IStopImageThreads();
            actAsHost(random);
            library.IStartImageThreads();
        }
    }

    void actAsPeers(Random& random)
    {
        io.inputs = random();
        usb.handle = oneIn(10, random) ? 0 : UsbHidScript::kHandle;
        controller.send(garbage(random));
        if (oneIn(40, random)) {
            controller.unplug();
            controller.plugIn();
        }

        // May give no peer, as the host threads close and delete the server channel at will. The
        // pauses below are taken regardless, so a round lasts 10 to 30 ms and does not spin.
        const auto peer = TcpPeer::connect(port.number(), kPeerAddress);
        for (int burst = random.bounded(1, 4); burst > 0; --burst) {
            if (peer)
                peer->send(garbage(random));
            std::this_thread::sleep_for(10ms);
        }
        if (peer && oneIn(2, random))
            peer->resetOnClose();
    }

    // With the cameras paused no new tickets are issued, so the open ones have to run out. An
    // image that was dropped keeps its ticket open and fails the wait. The rows of an unfinished
    // line image do not, since their tickets were not opened.
    void expectQueueToDrain()
    {
        for (const tagCAMERA_CONFIG& camera : qAsConst(cameras))
            core.load()->IPauseCamera(camera.name);
        EXPECT_TRUE(eventually([&] { return ledger.isSettled(); })) << "a queued frame was missed";
    }

    // The host's callbacks, which answer through the library as a real host's do.

    QVariant IGetVariantById(int cameraId) override { return ledger.issue(cameraId); }

    void IUpdateImageWindow(CImageWindow* window) override
    {
        EXPECT_FALSE(window->readyImage().isNull() || window->key().isEmpty());
        window->url();
    }

    void IDataReceived(const char* channel, uint, const uchar* data, uint length) override
    {
        bytesReceived += length;
        const tagCOMM_REQUEST request = {channel, 'A'};
        // Half of the data goes back, and nothing for 20 bytes or fewer, so an exchange with an
        // echoing end dies out: 80 bytes are answered with 40, those with 20, and there it stops.
        // The pointer is read once, so that the one tested is the one used.
        if (ICoreCtrl* library = core; library && length > 20)
            library->ISendFrame(&request, reinterpret_cast<const char*>(data), length / 2);
    }

    // Goes back into the library from within its own callback, so a lock held around this call
    // that sending or writing needs would hang the thread.
    void IIoInputChanged(uint, uint) override
    {
        const tagCOMM_REQUEST request = {"client"};
        if (ICoreCtrl* library = core) {
            library->ISendFrame(&request, "input", 5);
            library->IWriteIo({1, 1, 10});
        }
    }

    QList<tagCAMERA_CONFIG> cameras;
    QList<tagWINDOW_CONFIG> windows;
    QList<tagCOMM_CONFIG> channels;
};

} // namespace

TEST_F(Stress, AStationUnderEveryUseAtOnceLosesNothingAndLeavesNothingBehind)
{
    const int seed = setting("KX_STRESS_SEED", 1);
    SCOPED_TRACE("KX_STRESS_SEED=" + std::to_string(seed));
    Random random(seed);

    // The value -1 differs from any progress, so the first round sets the timer, which would
    // otherwise count as expired from the start. A hang ends the process, because a stuck thread
    // could not be joined.
    const Repeater watchdog([&, seen = qint64{-1}, patience = QDeadlineTimer()]() mutable {
        if (seen != progress) {
            seen = progress;
            patience.setRemainingTime(kHangMs);
        }
        if (patience.hasExpired())
            qFatal("The station hangs, with KX_STRESS_SEED=%d", seed);
        std::this_thread::sleep_for(50ms);
    });
    // Counted once the watchdog has started, so that its thread is part of the number to return
    // to.
    const int threads = runningThreads();
    const int descriptors = openDescriptors();

    // Looked at between lives only, so the last life runs to its end.
    const QDeadlineTimer end(std::chrono::seconds(setting("KX_STRESS_SECONDS", kDefaultSeconds)));
    int lives = 0;
    // On a slow machine, go on until there has been something of each kind to get wrong.
    while (!HasFailure() && (!end.hasExpired() || ledger.redeemed() == 0 || bytesReceived == 0)) {
        liveOnce(random);
        ++lives;
        EXPECT_EQ(station.cameras.buffersOut, 0);
        EXPECT_EQ(station.cameras.overlappingCalls, 0);
        EXPECT_EQ(station.algorithm.deleted, station.algorithm.created);
        EXPECT_EQ(openDescriptors(), descriptors);
        // A thread that has ended may be counted for a moment longer, so this number is waited
        // for, while the descriptors have to match at once.
        EXPECT_TRUE(eventually([&] { return runningThreads() == threads; }));
        expectFilesToLoad();
        forgetRecordings();
    }
    std::printf("%d lives, %lld frames, %lld bytes received\n", lives, ledger.redeemed(),
                bytesReceived.load());
}
