#include "kxcommunicate/commthread.h"

#include "kxcommunicate/commobject.h"

#include <QTimerEvent>

CCommThread::CCommThread()
{
    // So that the timer's events are delivered on the thread itself.
    moveToThread(this);
}

CCommThread::~CCommThread()
{
    Stop();
}

void CCommThread::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimerId)
        loop();
}

int CCommThread::init()
{
    if (m_nMode == kEventLoopMode)
        m_nTimerId = startTimer(kTickMs, Qt::PreciseTimer);
    return 1;
}

int CCommThread::loop()
{
    while (!m_bDelivering && !m_listDiscarded.isEmpty())
        delete m_listDiscarded.takeFirst();

    // A step may wait for the manager, which may be registering a channel: so walk a copy. It stays
    // good, because channels are destroyed only on this thread and between ticks.
    for (CCommObject* channel : m_listComm.Items()) {
        if (!m_listDiscarded.contains(channel))
            channel->Actions();
    }
    return 1;
}

int CCommThread::uninit()
{
    if (m_nTimerId != 0)
        killTimer(std::exchange(m_nTimerId, 0));

    // Delete requests are no longer delivered, and only this thread may close the devices.
    qDeleteAll(m_listComm.Items());
    return 1;
}
