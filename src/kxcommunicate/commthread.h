#pragma once

#include "kxbase/safelist.h"
#include "libwq/wqthread.h"

#include <QPointer>
#include <QScopedValueRollback>

class CCommObject;

/// The thread on which every channel lives. Started in event-loop mode, it gives each channel a
/// step every 10 ms. When it ends it destroys the channels that are left.
class CCommThread : public CWqThread
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 10;

    CCommThread();
    ~CCommThread() override;

    /// From any thread. The channel must be fully built: its first step may come at once.
    void AddComm(CCommObject* channel) { m_listComm.Append(channel); }
    void RemoveComm(CCommObject* channel) { m_listComm.RemoveAll(channel); }

    /// Deletes a channel, a port or a socket at the start of a later tick. With deleteLater, a
    /// callback that runs the event loop would have it deleted under the code that made the call.
    /// Until then a channel stays registered, so that uninit finds it, but gets no step.
    void Discard(QObject* object) { m_listDiscarded.append(object); }

    /// Hold this while received bytes go to the host: a tick may then come inside the callback, and
    /// must delete nothing. Ticks themselves never nest.
    [[nodiscard]] auto Delivering() { return QScopedValueRollback<bool>(m_bDelivering, true); }

protected:
    void timerEvent(QTimerEvent* event) override;
    int init() override;
    int loop() override;
    int uninit() override;

private:
    CSafeList<CCommObject*> m_listComm;

    // The rest is this thread's alone.
    int m_nTimerId = 0;
    QList<QPointer<QObject>> m_listDiscarded;
    bool m_bDelivering = false;
};
