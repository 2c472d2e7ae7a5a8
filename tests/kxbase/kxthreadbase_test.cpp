/*
 * Runs a thread class through quick starts, stops and restarts, using a subclass whose loop counts
 * its passes and ends the run when goOn is false.
 */
#include "kxbase/kxthreadbase.h"

#include "support/slowending.h"
#include "support/testing.h"

namespace {

class Poller : public QKxThreadBase
{
public:
    // The thread calls loop of this class, so it must end before the members here are gone.
    ~Poller() override { Stop(); }

    bool underWay() const { return m_bRunning; }

    bool goOn = true;
    std::atomic<int> passes{0};

private:
    bool loop() override
    {
        ++passes;
        return goOn;
    }
};

} // namespace

TEST(ThreadBase, HasReallyEndedWhenStopReturnsHoweverSoonAfterStart)
{
    for (int round = 0; round < 200; ++round) {
        Poller poller;
        const SlowEnding ending(poller);
        poller.Start();
        poller.Start();
        poller.Stop();
        ASSERT_TRUE(ending.isOver());
    }
}

TEST(ThreadBase, StartsAgainTheMomentARunHasEndedByItself)
{
    Poller poller;
    poller.goOn = false;
    for (int run = 1; run <= 200; ++run) {
        poller.Start();
        // The flag may clear while the thread is still winding down, and the next Start must work
        // even then.
        while (poller.underWay())
            QThread::yieldCurrentThread();
        ASSERT_EQ(poller.passes, run);
    }
}

TEST(ThreadBase, StaysStoppedWhenTheSystemRefusesTheThread)
{
    const LogCapture quiet;
    Poller poller;
    // A stack of one byte makes the thread fail to start; 0 below restores the default size.
    poller.setStackSize(1);
    poller.Start();
    EXPECT_FALSE(poller.underWay());

    poller.setStackSize(0);
    poller.Start();
    EXPECT_TRUE(eventually([&] { return poller.passes > 2; }));
}
