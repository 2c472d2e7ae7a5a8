#pragma once

#include "kxbase/kxthreadbase.h"

#include <QMutex>
#include <QTime>

class CCameraPool;

/// One trigger of all cameras.
struct tagTRIGGER_INFO
{
    int nDirection = 0;
    int nIndex = 0;       ///< Counts the software triggers; 0 for the host's.
    bool bManual = false; ///< The host asked for it.
};

/// The software trigger: while it is enabled, it has the pool trigger its cameras at a set rate.
class CTriggerThread : public QKxThreadBase
{
public:
    explicit CTriggerThread(CCameraPool* owner, QObject* parent = nullptr);
    ~CTriggerThread() override;

    /// Starts the thread, or restarts it, and begins a period.
    void StartTrigger();
    void StopTrigger();

    /// No trigger fires between these two.
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

    /// Triggers per second; with 0 or less, one on every pass. Call it between Lock and Unlock.
    void SetFrameRate(int rate);

    /// Call it between Lock and Unlock.
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

protected:
    bool loop() override;

private:
    void fireIfDue();

    CCameraPool* const m_pPool;

    QMutex m_mutex;      ///< Guards the members below, and is held while a trigger fires.
    int m_nInterval = 0; ///< Milliseconds.
    QTime m_lastTime;
    quint32 m_nCounter = 0; ///< Unsigned, for it wraps within months.
    bool m_bEnabled = false;
};
