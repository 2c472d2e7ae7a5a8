#include "libwq/wqthread.h"

CWqThread::~CWqThread()
{
    Stop();
}

void CWqThread::Start(int mode)
{
    if (m_nMode != kStopped)
        return;

    // QThread::start does nothing while a run that ended by itself is still winding down.
    wait();

    m_bRunning = true;
    m_nMode = mode;
    start(InheritPriority);
    if (!isRunning()) {
        m_nMode = kStopped;
        m_bRunning = false;
    }
}

void CWqThread::Stop()
{
    if (m_nMode.exchange(kStopped) != kStopped)
        quit();
    wait();
}

void CWqThread::run()
{
    if (init() != 0) {
        if (m_nMode == kEventLoopMode) {
            exec();
        } else {
            while (m_nMode != kStopped && loop() != 0) {
            }
        }
    }
    uninit();
    m_nMode = kStopped;
    m_bRunning = false;
}
