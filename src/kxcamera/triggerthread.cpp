/*
 * A polling timer: each pass checks whether a period has gone by and, if so, triggers the cameras
 * through the pool, then sleeps. It fires under its lock, so changes made between Lock and Unlock
 * fall between two triggers.
 */
#include "kxcamera/triggerthread.h"

#include "kxcamera/camerapool.h"

namespace {

constexpr unsigned long kPassSleepMs = 5;
constexpr int kMsPerSecond = 1000;

} // namespace

CTriggerThread::CTriggerThread(CCameraPool* owner, QObject* parent)
    : QKxThreadBase(parent), m_pPool(owner)
{}

CTriggerThread::~CTriggerThread()
{
    StopTrigger();
}

void CTriggerThread::StartTrigger()
{
    Stop();
    m_lastTime = QTime::currentTime();
    Start();
}

void CTriggerThread::StopTrigger()
{
    Stop();
}

void CTriggerThread::SetFrameRate(int rate)
{
    // A rate of 30 gives 33; above 1000 the division gives 0, which fires on every pass.
    m_nInterval = rate > 0 ? kMsPerSecond / rate : 0;
}

bool CTriggerThread::loop()
{
    fireIfDue();
    msleep(kPassSleepMs);
    return true;
}

void CTriggerThread::fireIfDue()
{
    QMutexLocker lock(&m_mutex);
    // A full queue leaves m_lastTime alone, so an overdue trigger fires on the first pass after it
    // drains.
    if (!m_bEnabled || m_pPool->ImageCount() >= CCameraPool::kQueueLimit)
        return;

    // Midnight, or a clock that was set back, makes this negative: that counts as due.
    const QTime now = QTime::currentTime();
    const int elapsed = m_lastTime.msecsTo(now);
    if (elapsed >= 0 && elapsed < m_nInterval)
        return;

    const tagTRIGGER_INFO info = {m_pPool->triggerDirection(), static_cast<int>(++m_nCounter)};
    m_pPool->TimerTrigger(&info);
    m_lastTime = now;
}
