#pragma once

#include <kx/cameraobject.h>

#include <QHash>
#include <QMutex>

class CGlobalCamera;

/// Opens, runs, pauses and closes cameras, and keeps the state in their records true.
///
/// The pool makes one call at a time, except for pauseAtFrameLimit, which may overlap any other.
class CCameraLifeCycle
{
public:
    explicit CCameraLifeCycle(CGlobalCamera& store) : m_store(store) {}

    /// For a step that needs no call to the camera. The first makes the camera known here.
    void setState(ICameraObject* camera, emDeviceState state);

    /// Call it before the camera is deleted.
    void forget(const ICameraObject* camera);

    bool open(ICameraObject* camera);
    bool run(ICameraObject* camera);
    void pause(ICameraObject* camera);
    void close(ICameraObject* camera);

    /// Brings to rest a camera that may be at work on its own thread.
    /// @return whether it was running, and so is owed a run.
    bool suspend(ICameraObject* camera);

    /// Call it on the thread that pushed the frame. It waits for no other operation.
    void pauseAtFrameLimit(ICameraObject* camera);

private:
    struct Progress
    {
        emDeviceState state = emDeviceStateUninitialized;
        quint32 nChanges = 0; ///< Tells an operation that another has overlapped it.

        /// From a run until a pause or close that could join the camera's thread. The pause at the
        /// frame limit can't: after it that thread may still be feeding the dependents.
        bool bStarted = false;
    };

    Progress progressOf(const ICameraObject* camera) const;
    void setStarted(const ICameraObject* camera, bool started);
    void settleState(ICameraObject* camera, emDeviceState state, const Progress& before);

    CGlobalCamera& m_store;

    mutable QRecursiveMutex m_mutex; ///< Guards m_mapProgress. Never held across a plug-in call.
    QHash<const ICameraObject*, Progress> m_mapProgress;
};
