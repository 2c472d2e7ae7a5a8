#include "kxbase/kxthreadbase.h"

void QKxThreadBase::Start()
{
    if (m_bRunning)
        return;

    // QThread::start does nothing while a run that ended by itself is still winding down.
    wait();

    m_bRun = true;
    m_bRunning = true;
    start(InheritPriority);
    if (!isRunning()) {
        m_bRun = false;
        m_bRunning = false;
    }
}

void QKxThreadBase::Stop()
{
    m_bRun = false;
    wait();
}

void QKxThreadBase::run()
{
    while (m_bRun && loop()) {
    }
    m_bRunning = false;
}

bool QKxThreadBase::loop()
{
    msleep(kIdleSleepMs);
    return false;
}
