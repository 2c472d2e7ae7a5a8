#pragma once

#include <QThread>

#include <atomic>

/// A worker thread that calls loop() over and over. One other thread controls it through Start and
/// Stop, and stops it before deleting it.
class QKxThreadBase : public QThread
{
public:
    explicit QKxThreadBase(QObject* parent = nullptr) : QThread(parent) {}

    /// Starts a run, unless one is under way. If the system refuses the thread, it stays stopped.
    void Start();

    /// Ends the run after its current pass, and waits, without limit, for the thread to be gone.
    void Stop();

protected:
    static constexpr unsigned long kIdleSleepMs = 25;

    void run() override;

    /// One pass, which paces itself. False ends the run. This one only sleeps for kIdleSleepMs.
    virtual bool loop();

    std::atomic<bool> m_bRun{false};     ///< Another pass is wanted.
    std::atomic<bool> m_bRunning{false}; ///< From Start until the last pass has ended.
};
