/*
 * Checks the life cycle of CWqThread with a worker that counts what its thread does. The thread
 * calls init, then either repeats loop or serves events, and finally calls uninit, even after a
 * failed init.
 */
#include "libwq/wqthread.h"

#include "support/slowending.h"
#include "support/testing.h"

#include <QTimer>

namespace {

class Worker : public CWqThread
{
public:
    // Stops the thread while the overrides and members it uses still exist.
    ~Worker() override { Stop(); }

    int mode() const { return m_nMode; }

    // Plain ints that the thread reads, so they are set before Start.
    int initResult = 1;
    int loopResult = 1;
    std::atomic<int> passes{0};
    std::atomic<int> events{0};
    std::atomic<int> uninits{0};

private:
    int init() override
    {
        // Made in init so that the timer belongs to the new thread; uninit has to destroy it there
        // as well.
        m_timer = std::make_unique<QTimer>();
        m_timer->callOnTimeout([this] { ++events; });
        m_timer->start(1);
        return initResult;
    }

    int loop() override
    {
        ++passes;
        return loopResult;
    }

    int uninit() override
    {
        EXPECT_EQ(currentThread(), this);
        m_timer.reset();
        return ++uninits;
    }

    std::unique_ptr<QTimer> m_timer;
};

} // namespace

TEST(WqThread, RunsInTheModeItWasFirstStartedIn)
{
    for (const int mode : {1, 2, 3}) {
        const bool eventLoop = mode == CWqThread::kEventLoopMode;
        Worker worker;
        worker.Start(mode);
        // A second Start during a run must not change its mode.
        worker.Start(eventLoop ? CWqThread::kLoopMode : CWqThread::kEventLoopMode);
        ASSERT_TRUE(eventually([&] { return (eventLoop ? worker.events : worker.passes) > 2; }));
        worker.Stop();

        // Without an event loop the timer never fires.
        EXPECT_EQ(eventLoop ? worker.passes : worker.events, 0);
        EXPECT_EQ(worker.uninits, 1);
    }
}

TEST(WqThread, HasReallyEndedWhenStopReturnsHoweverSoonAfterStart)
{
    for (int round = 0; round < 200; ++round) {
        Worker worker;
        const SlowEnding ending(worker);
        worker.Start(1 + round % 2);
        worker.Stop();
        ASSERT_TRUE(ending.isOver());
        ASSERT_EQ(worker.uninits, 1);
    }
}

TEST(WqThread, StartsAgainTheMomentARunHasEndedByItself)
{
    Worker worker;
    // A loop result of 0 ends the run after one pass, so passes equals the number of runs unless a
    // Start is lost.
    worker.loopResult = 0;
    for (int run = 1; run <= 200; ++run) {
        worker.Start(CWqThread::kLoopMode);
        while (worker.mode() != CWqThread::kStopped)
            QThread::yieldCurrentThread();
        ASSERT_EQ(worker.passes, run);
    }
}

TEST(WqThread, SkipsTheLoopButNotUninitWhenInitFails)
{
    Worker worker;
    worker.initResult = 0;
    worker.Start(CWqThread::kLoopMode);
    ASSERT_TRUE(eventually([&] { return worker.mode() == CWqThread::kStopped; }));
    EXPECT_EQ(worker.passes, 0);
    EXPECT_EQ(worker.uninits, 1);
}

TEST(WqThread, StaysStoppedWhenTheSystemRefusesTheThread)
{
    const LogCapture quiet;
    Worker worker;
    worker.setStackSize(1);
    worker.Start(CWqThread::kLoopMode);
    EXPECT_EQ(worker.mode(), CWqThread::kStopped);

    // Zero gives back the default stack size.
    worker.setStackSize(0);
    worker.Start(CWqThread::kLoopMode);
    EXPECT_TRUE(eventually([&] { return worker.passes > 0; }));
}
