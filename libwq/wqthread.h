#pragma once

#include <QThread>

#include <atomic>

/// A worker thread that runs init(), then either loop() over and over or Qt's event loop, then
/// uninit(). One other thread controls it through Start and Stop.
///
/// A derived class calls Stop in its own destructor: by the time this one runs, the members and the
/// overrides that the worker uses are gone.
class CWqThread : public QThread
{
    Q_OBJECT

public:
    enum Mode {
        kStopped = 0,
        kLoopMode = 1, ///< Any value that has no name here runs like this one.
        kEventLoopMode = 2,
    };

    CWqThread() = default;
    ~CWqThread() override;

    /// Starts a run, unless one is under way. If the system refuses the thread, it stays stopped.
    void Start(int mode);

    /// Ends the run after its current pass, and waits, without limit, for the thread to be gone.
    void Stop();

protected:
    void run() override;

    /// Runs first, on the worker. 0 skips the loop.
    virtual int init() { return 1; }

    /// One pass in loop mode, which paces itself. 0 ends the run.
    virtual int loop() { return 0; }

    /// Runs last, on the worker, whatever init returned.
    virtual int uninit() { return 0; }

    std::atomic<int> m_nMode{kStopped};
    std::atomic<bool> m_bRunning{false}; ///< From Start until uninit has returned.
};
