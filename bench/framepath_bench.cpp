// The road of a frame through the real library, each figure beside its floor.
//
// A benchmark takes turns between the work and its floor, and reports the median of each and their
// ratio. Only the ratio means much: the machine's speed and noise are in both.

#include "support/livestation.h"
#include "support/quiethost.h"

#include <kx/graytable.h>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

constexpr QSize kFrameSize(2448, 2048);
constexpr int kFrameBytes = kFrameSize.width() * kFrameSize.height();
constexpr QSize kPreviewSize(612, 512);
constexpr QSize kThumbnailSize(48, 40);
constexpr int kRowsPerPush = 64;

/// Few enough not to fill the queue, which would drop line-scan rows.
constexpr int kFramesPerBurst = 16;

double microseconds(clockid_t clock)
{
    timespec time = {};
    clock_gettime(clock, &time);
    return time.tv_sec * 1e6 + time.tv_nsec / 1e3;
}

/// What all threads together spend on the work. The image threads' idle sleep costs none.
template <typename Work>
double cpuMicroseconds(Work work)
{
    const double before = microseconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    return microseconds(CLOCK_PROCESS_CPUTIME_ID) - before;
}

/// The cost of one of a burst of repetitions.
template <typename Work>
double cpuMicrosecondsEach(Work work)
{
    return cpuMicroseconds([&] {
               for (int i = 0; i < kFramesPerBurst; ++i)
                   work();
           })
           / kFramesPerBurst;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work, typename Floor>
void compare(benchmark::State& state, const char* target, Work work, Floor floor)
{
    std::vector<double> works;
    std::vector<double> floors;
    while (state.KeepRunning()) {
        works.push_back(work());
        floors.push_back(floor());
    }
    state.counters["work"] = median(works);
    state.counters["floor"] = median(floors);
    state.counters["ratio"] = median(works) / median(floors);
    state.SetLabel(target);
}

/// A floor: one memcpy of that many bytes.
auto memcpyOf(int bytes)
{
    return [source = std::vector<char>(bytes, 1), target = std::vector<char>(bytes)]() mutable {
        return cpuMicrosecondsEach([&] {
            std::memcpy(target.data(), source.data(), source.size());
            benchmark::ClobberMemory();
        });
    };
}

TestFrame frameOf(QSize size, TestFrame::Kind kind)
{
    return TestFrame::gray(size.width(), size.height(), kind);
}

QByteArray windowEntry(QSize size)
{
    const QString entry = R"("View": {"device": "Top", "buffer_w": %1, "buffer_h": %2})";
    return entry.arg(size.width()).arg(size.height()).toUtf8();
}

enum Pace {
    kAllAtOnce, ///< From a thread of the camera's own, as fast as it can: the images pile up.
    kOneAhead,  ///< Each when the one before reaches the algorithm: the station keeps up.
};

/// A running station with one camera and, given a size, its window.
class Rig
{
public:
    explicit Rig(int threads, QSize window = {}, std::function<void(IImageObject&)> algorithm = {})
    {
        m_station.configureThreads(threads);
        m_station.configureCameras(R"("Top": {"type": 140, "height": )"
                                       + QByteArray::number(kFrameSize.height()) + '}',
                                   window.isValid() ? windowEntry(window) : QByteArray());
        m_station.cameras.recordCalls = false;
        m_station.algorithm.process =
            [this, algorithm = std::move(algorithm)](IImageObject* image, int, IDetectorEngine*) {
                if (algorithm)
                    algorithm(*image);
                countOff();
                return 0;
            };
        m_core = m_station.init(&m_host);
        m_core->IInitialize(nullptr);
        m_camera = m_station.cameras.camera("Top");
    }

    ICoreCtrl& core() const { return *m_core; }

    /// Pushes that many images and waits until all have been processed.
    void send(const TestFrame& frame, int images, Pace pace = kAllAtOnce)
    {
        m_outstanding = images;
        m_relayed = pace == kOneAhead ? &frame : nullptr;
        std::thread([&] {
            for (int image = 0; image < (pace == kOneAhead ? 1 : images); ++image)
                pushImage(frame);
        }).join();

        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_outstanding == 0; });
    }

    double cpuPerImage(const TestFrame& frame, int images, Pace pace = kAllAtOnce)
    {
        return cpuMicroseconds([&] { send(frame, images, pace); }) / images;
    }

private:
    void pushImage(const TestFrame& frame)
    {
        const bool isRows = frame.kind == TestFrame::kLineScan;
        for (int push = isRows ? kFrameSize.height() / frame.height : 1; push > 0; --push)
            m_camera->push(frame);
    }

    void countOff()
    {
        const TestFrame* next = m_relayed;
        if (--m_outstanding == 0) {
            const std::lock_guard lock(m_mutex);
            m_done.notify_one();
        } else if (next) {
            pushImage(*next);
        }
    }

    std::atomic<const TestFrame*> m_relayed{nullptr};
    std::atomic<int> m_outstanding{0};
    std::mutex m_mutex;
    std::condition_variable m_done;
    QuietHost m_host;
    LiveStation m_station;
    ICoreCtrl* m_core = nullptr;
    TestCamera* m_camera = nullptr;
};

void WrappedFrame(benchmark::State& state, QSize size)
{
    // So many, that starting a thread and waking one don't count.
    constexpr int kFrames = 5000;
    const TestFrame frame = frameOf(size, TestFrame::kWrapped);
    Rig rig(1);
    compare(
        state, "target: 0.04 or less", [&] { return rig.cpuPerImage(frame, kFrames); },
        memcpyOf(kFrameBytes));
}

void compareWithOneCopy(benchmark::State& state, const TestFrame& frame, Pace pace)
{
    // Piled up, the images don't fit the processor's cache, as the floor's one target does.
    const bool keepsUp = pace == kOneAhead;
    const int images = keepsUp ? 10 * kFramesPerBurst : kFramesPerBurst;
    Rig rig(1);
    compare(
        state, keepsUp ? "target: 1.3 or less" : "",
        [&] { return rig.cpuPerImage(frame, images, pace); }, memcpyOf(kFrameBytes));
}

void CopiedFrame(benchmark::State& state, Pace pace)
{
    compareWithOneCopy(state, frameOf(kFrameSize, TestFrame::kCopied), pace);
}

void LineScanImage(benchmark::State& state, Pace pace)
{
    compareWithOneCopy(state, frameOf({kFrameSize.width(), kRowsPerPush}, TestFrame::kLineScan),
                       pace);
}

void FullSizeWindow(benchmark::State& state)
{
    const TestFrame frame = frameOf(kFrameSize, TestFrame::kWrapped);
    Rig rig(1, kFrameSize);
    compare(
        state, "target: 2.5 or less", [&] { return rig.cpuPerImage(frame, kFramesPerBurst); },
        memcpyOf(kFrameBytes * sizeof(QRgb)));
}

void PreviewWindow(benchmark::State& state)
{
    TestFrame frame = frameOf(kFrameSize, TestFrame::kWrapped);
    QImage source(frame.pixels.data(), frame.width, frame.height, QImage::Format_Indexed8);
    source.setColorTable(GrayTable());
    QImage plain(kPreviewSize, QImage::Format_ARGB32_Premultiplied);

    Rig rig(1, kPreviewSize);
    compare(
        state, "target: 0.6 or less", [&] { return rig.cpuPerImage(frame, kFramesPerBurst); },
        [&] {
            return cpuMicrosecondsEach(
                [&] { QPainter(&plain).drawImage(0, 0, source.scaledToWidth(plain.width())); });
        });
    if (rig.core().IGetWindowImage("Top_0", nullptr, nullptr) != plain)
        state.SkipWithError("the window's pixels differ from the floor's");
}

/// Frames per second, from when the first reaches an algorithm that is busy for 2 ms with each.
double framesPerSecond(int threads)
{
    constexpr int kFrames = 200;
    constexpr double kAlgorithmMicroseconds = 2000;
    std::atomic<double> begin{0};
    const TestFrame frame = frameOf(kFrameSize, TestFrame::kWrapped);
    Rig rig(threads, kThumbnailSize, [&](IImageObject&) {
        const double now = microseconds(CLOCK_MONOTONIC);
        double none = 0;
        begin.compare_exchange_strong(none, now);
        while (microseconds(CLOCK_MONOTONIC) < now + kAlgorithmMicroseconds) {
        }
    });
    rig.send(frame, threads * 4); // Makes the option store, which takes a database transaction.
    begin = 0;
    rig.send(frame, kFrames * threads);
    return kFrames * threads * 1e6 / (microseconds(CLOCK_MONOTONIC) - begin);
}

void FourImageThreads(benchmark::State& state)
{
    compare(
        state, "frames/s; target: 3.5 or more", [] { return framesPerSecond(4); },
        [] { return framesPerSecond(1); });
}

double residentMegabytes()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    const QList<QByteArray> words = status.readAll().simplified().split(' ');
    return words.value(words.indexOf("VmRSS:") + 1).toDouble() / 1024;
}

void ResidentMemory(benchmark::State& state)
{
    constexpr int kWarmUpFrames = 10'000;
    constexpr int kFramesPerSend = 2000;
    const TestFrame frame = frameOf(kFrameSize, TestFrame::kWrapped);
    Rig rig(4, kThumbnailSize, [](IImageObject& image) {
        const double box[] = {100, 100, 900, 900};
        image.IDrawShape(emShapeRectangle, box, sizeof(box));
        image.IAddAlgorithmResult("frames", 1);
    });
    const auto residentAfter = [&](qint64 frames) {
        for (qint64 sent = 0; sent < frames; sent += kFramesPerSend)
            rig.send(frame, kFramesPerSend);
        return residentMegabytes();
    };

    const double early = residentAfter(kWarmUpFrames);
    compare(
        state, "MB; target: within 5", [&] { return residentAfter(state.range() - kWarmUpFrames); },
        [early] { return early; });
}

constexpr int kTurns = 21;
BENCHMARK_CAPTURE(WrappedFrame, 2448x2048, kFrameSize)->Iterations(kTurns);
BENCHMARK_CAPTURE(WrappedFrame, 48x40, kThumbnailSize)->Iterations(kTurns);
BENCHMARK_CAPTURE(CopiedFrame, keeping_up, kOneAhead)->Iterations(kTurns);
BENCHMARK_CAPTURE(CopiedFrame, piled_up, kAllAtOnce)->Iterations(kTurns);
BENCHMARK_CAPTURE(LineScanImage, keeping_up, kOneAhead)->Iterations(kTurns);
BENCHMARK_CAPTURE(LineScanImage, piled_up, kAllAtOnce)->Iterations(kTurns);
BENCHMARK(FullSizeWindow)->Iterations(kTurns);
BENCHMARK(PreviewWindow)->Iterations(kTurns);
BENCHMARK(FourImageThreads)->Iterations(3);
BENCHMARK(ResidentMemory)->Arg(20'000)->Arg(1'000'000)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    // The long bursts overfill the queue on purpose, and would be warned of it for every frame.
    QLoggingCategory::setFilterRules("kx.*.debug=false\nkx.camera.warning=false");
    benchmark::RunSpecifiedBenchmarks();
}
