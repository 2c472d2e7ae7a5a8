#pragma once

#include "kxbase/safelist.h"
#include "libwq/wqthread.h"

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

protected:
    void timerEvent(QTimerEvent* event) override;
    int init() override;
    int loop() override;
    int uninit() override;

private:
    CSafeList<CCommObject*> m_listComm;
    int m_nTimerId = 0;
};
