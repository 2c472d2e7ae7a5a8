/*
 * Runs the library's digital inputs and outputs against a scripted device, io, whose state is one
 * 32-bit word each way. A request to IWriteIo names an output, its level and a hold in
 * milliseconds after which it switches back, 0 meaning none; the tests compare the words written
 * and the device calls made. Input changes come back through the host's callback. A replaced
 * gettimeofday lets a test move the wall clock, which must not affect the holds.
 */
#include "kxcommunicate/commfixture.h"

#include <QDateTime>

#include <sys/time.h>

using namespace std::chrono_literals;

namespace {

// Atomic because the library's threads may read the clock while a test moves it.
std::atomic<int> g_wallClockShiftSeconds{0};

class DigitalIo : public CommFixture
{
protected:
    using Words = std::vector<quint32>;
    using Calls = std::vector<std::string>;

    void SetUp() override { installIo(); }

    void TearDown() override
    {
        CommFixture::TearDown();
        // The shift is global and would otherwise carry over into the next test.
        g_wallClockShiftSeconds = 0;
    }

    /// Starts, and waits for the reads that follow the open.
    void open()
    {
        start();
        ASSERT_TRUE(eventually([&] { return io.inputReads >= 2; }));
    }

    /// Waits for that many writes, and gives all that there were.
    Words written(int count)
    {
        EXPECT_TRUE(eventually([&] { return io.writes.size() >= count; }));
        Words words;
        for (const IoCtrlScript::Write& write : io.writes.all())
            words.push_back(write.word);
        return words;
    }

    /// Whether the last write has come at least that long after the given time.
    bool lastWriteWaited(std::chrono::milliseconds hold, std::chrono::steady_clock::time_point from)
    {
        return io.writes.all().back().time - from >= hold - 1ms; // The library counts in whole ms.
    }

    static auto now() { return std::chrono::steady_clock::now(); }
};

} // namespace

// Takes the place of the C library's, from which Qt reads the wall clock.
KX_EXPORT int gettimeofday(timeval* tv, void* /*tz*/) noexcept
{
    // Reads the true time through another function, so this replacement does not call itself.
    timespec real = {};
    clock_gettime(CLOCK_REALTIME, &real);
    *tv = {real.tv_sec + g_wallClockShiftSeconds, real.tv_nsec / 1000};
    return 0;
}

TEST_F(DigitalIo, AppliesRequestsInOrderToTheOutputsAsFoundOnceTheDeviceOpens)
{
    io.openResult = 1;
    io.outputs = 0x101;
    start();
    // From 0x101, output 1 on gives 0x103 (level 7 counts as on), output 8 is on already and 32
    // does not exist, so neither writes, output 0 off gives 0x102, and output 31 on gives
    // 0x80000102.
    for (const tagKX_IO_OUT_CONTROL request :
         {tagKX_IO_OUT_CONTROL{1, 7, 0}, {8, 1, 0}, {32, 0, 1}, {0, 0, 0}, {31, 1, 0}})
        comm->IWriteIo(request);
    ASSERT_TRUE(eventually([&] { return io.openAttempts >= 3; }));
    EXPECT_EQ(io.writes.size(), 0);

    io.openResult = 0;
    EXPECT_EQ(written(3), (Words{0x103, 0x102, 0x80000102}));
    Lib_Communicate_Free();
    // The failed attempts are counted in openAttempts but do not appear among the calls.
    EXPECT_EQ(io.calls.all(),
              (Calls{"create 1", "open", "write", "write", "write", "close", "delete"}));
}

TEST_F(DigitalIo, SwitchesATimedOutputBackAfterItsLatestHold)
{
    io.outputs = 0b01;
    open();
    comm->IWriteIo({0, 0, 1});
    EXPECT_EQ(written(2), (Words{0b00, 0b01}));

    // Taken before the requests, so the measured time cannot come out shorter than the hold.
    const auto asked = now();
    comm->IWriteIo({1, 1, 60'000});
    comm->IWriteIo({1, 1, 200}); // Replaces the switch-back, though it changes nothing now.
    comm->IWriteIo({1, 1, 0});   // Leaves it in place.
    EXPECT_EQ(written(4), (Words{0b00, 0b01, 0b11, 0b01}));
    EXPECT_TRUE(lastWriteWaited(200ms, asked));
}

TEST_F(DigitalIo, ReportsAnInputChangeAndGivesTheAnsweringPulseItsFullLength)
{
    std::atomic<std::chrono::steady_clock::time_point> asked;
    host.onEvent = [&](const QByteArray&) {
        // As long as the pulse itself: a hold counted from the input change instead of the request
        // would be over by the time the output goes on.
        QThread::msleep(200); // A host that takes its time.
        asked = now();
        module()->IWriteIo({0, 1, 200});
    };
    // The value found at the open is the starting point and brings no event. From 5 to 0x80000004,
    // input 0 goes off and input 31 on, which must be reported as one change.
    io.inputs = 5;
    open();
    io.inputs = 0x80000004;

    EXPECT_EQ(written(2), (Words{1, 0}));
    EXPECT_TRUE(lastWriteWaited(200ms, asked));
    // One more read gives the library the chance to report the same change twice.
    const int reads = io.inputReads;
    ASSERT_TRUE(eventually([&] { return io.inputReads > reads; }));
    Lib_Communicate_Free();
    EXPECT_EQ(host.events.all(), Events{inputsEvent(5, 0x80000004)});
}

TEST_F(DigitalIo, IsNotDisturbedWhenTheWallClockIsSet)
{
    open();
    comm->IWriteIo({0, 1, 60'000});
    ASSERT_EQ(written(1), Words{1});

    const QDateTime before = QDateTime::currentDateTimeUtc();
    // An hour ahead would end the 60-second hold if it went by the wall clock; an hour behind
    // could stall the polling.
    for (const int shift : {3600, -3600}) {
        g_wallClockShiftSeconds = shift;
        const quint32 inputs = io.inputs++;
        EXPECT_TRUE(hears(inputsEvent(inputs, inputs + 1)));
    }
    // Proves that the shift reaches Qt; without it the test would show nothing.
    EXPECT_LT(QDateTime::currentDateTimeUtc(), before);
    EXPECT_EQ(written(1), Words{1});
}

TEST_F(DigitalIo, LeavesNothingOnAtShutDownThatWasToGoOff)
{
    io.outputs = 0b110;
    open();
    comm->IWriteIo({0, 1, 60'000});
    ASSERT_EQ(written(1), Words{0b111});

    // Output 1 goes off by request, giving 0b101, and the shut-down ends the pending hold of
    // output 0, giving 0b100. Output 2 was never asked to change and stays on.
    comm->IWriteIo({1, 0, 0});
    Lib_Communicate_Free();
    EXPECT_EQ(io.outputs, 0b100U);
    EXPECT_EQ(io.calls.all(),
              (Calls{"create 1", "open", "write", "write", "write", "close", "delete"}));
}

TEST_F(DigitalIo, TouchesNoDeviceThatItDoesNotHave)
{
    const LogCapture log;
    io.givesObject = false;
    start();
    comm->IWriteIo({0, 1, 0});
    Lib_Communicate_Free();
    // take() empties the list for the second round. Without an object there is nothing to open or
    // delete; with one that will not open, it is deleted but never closed.
    EXPECT_EQ(io.calls.take(), Calls{"create 1"});
    EXPECT_EQ(log.count(QtDebugMsg, "#####append io.#####"), 0);

    io.givesObject = true;
    io.openResult = 1;
    start();
    comm->IWriteIo({0, 1, 0});
    Lib_Communicate_Free();
    EXPECT_EQ(io.calls.take(), (Calls{"create 1", "delete"}));
    EXPECT_EQ(log.count(QtDebugMsg, "#####append io.#####"), 1);
}
