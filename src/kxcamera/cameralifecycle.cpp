#include "kxcamera/cameralifecycle.h"

#include "kxcamera/globalcamera.h"

void CCameraLifeCycle::setState(ICameraObject* camera, emDeviceState state)
{
    QMutexLocker lock(&m_mutex);
    Progress& progress = m_mapProgress[camera];
    progress.state = state;
    ++progress.nChanges;
    m_store.setState(*camera->m_pConfig, state);
}

void CCameraLifeCycle::forget(const ICameraObject* camera)
{
    QMutexLocker lock(&m_mutex);
    m_mapProgress.remove(camera);
}

bool CCameraLifeCycle::open(ICameraObject* camera)
{
    if (camera->IOpen() != 1)
        return false;
    setState(camera, emDeviceStateOpened);
    return true;
}

bool CCameraLifeCycle::run(ICameraObject* camera)
{
    const Progress before = progressOf(camera);
    if (camera->IRun() != 1)
        return false;
    setStarted(camera, true);
    settleState(camera, emDeviceStateRunning, before);
    return true;
}

void CCameraLifeCycle::pause(ICameraObject* camera)
{
    camera->IPause();
    setStarted(camera, false);
    setState(camera, emDeviceStatePaused);
}

void CCameraLifeCycle::close(ICameraObject* camera)
{
    camera->IClose();
    setStarted(camera, false);
    setState(camera, emDeviceStateClosed);
}

bool CCameraLifeCycle::suspend(ICameraObject* camera)
{
    if (!progressOf(camera).bStarted)
        return false;

    // Only once it is at rest do we know whether it reached its frame limit first.
    camera->IPause();
    const bool wasRunning = progressOf(camera).state != emDeviceStatePaused;
    setStarted(camera, false);
    setState(camera, emDeviceStatePaused);
    return wasRunning;
}

void CCameraLifeCycle::pauseAtFrameLimit(ICameraObject* camera)
{
    const Progress before = progressOf(camera);
    if (before.state == emDeviceStateUninitialized) // Not one of the pool's, yet or any more.
        return;
    camera->IPause();
    settleState(camera, emDeviceStatePaused, before);
}

CCameraLifeCycle::Progress CCameraLifeCycle::progressOf(const ICameraObject* camera) const
{
    QMutexLocker lock(&m_mutex);
    return m_mapProgress.value(camera);
}

void CCameraLifeCycle::setStarted(const ICameraObject* camera, bool started)
{
    QMutexLocker lock(&m_mutex);
    m_mapProgress[camera].bStarted = started;
}

/// A run and a pause at the frame limit can overlap, and the one that returns last need not be the
/// one that took effect last. Only the camera knows, so then it has to agree.
void CCameraLifeCycle::settleState(ICameraObject* camera, emDeviceState state,
                                   const Progress& before)
{
    QMutexLocker lock(&m_mutex);
    const Progress now = progressOf(camera);
    const bool overlapped = now.nChanges != before.nChanges;
    const bool cameraAgrees =
        (camera->m_nRunState == emDeviceStateRunning) == (state == emDeviceStateRunning);
    if (!overlapped || (cameraAgrees && now.state != emDeviceStateClosed))
        setState(camera, state);
}
