// The triggers and commands that the pool passes on to its cameras.

#include "kxcamera/camerapool.h"

#include "kxcamera/globalcamera.h"

// Holding the trigger lock keeps the timer from firing on half-switched cameras. A timer trigger
// also takes this lock before it visits the cameras, so keep that order.
void CCameraPool::ISetTriggerMode(int mode, int direction, int rate)
{
    m_triggerThread.Lock();
    m_store.m_nTriggerMode = mode;
    m_store.m_nTriggerDirection = direction;
    m_store.m_nFrameRate = rate;
    m_store.m_nFixedFrames = rate;
    m_nTriggerMode = mode;
    m_nFrameRate = rate;

    forEachCamera([&](const QString&, ICameraObject* camera) {
        camera->SetFixedFrames(rate);
        camera->SetTriggerMode(mode);
    });
    IRunCameras();

    m_triggerThread.SetFrameRate(rate);
    // In any other mode the trigger thread keeps running, but fireIfDue returns without firing.
    m_triggerThread.SetEnabled(mode == emTriggerModeTimer2 || mode == emTriggerModeTimer3);
    m_triggerThread.Unlock();
}

int CCameraPool::IGetTriggerMode()
{
    return m_nTriggerMode;
}

int CCameraPool::triggerDirection() const
{
    return m_store.m_nTriggerDirection;
}

void CCameraPool::TimerTrigger(const tagTRIGGER_INFO* /*info*/)
{
    forEachCamera([](const QString&, ICameraObject* camera) {
        if (!camera->GetSourceCamera())
            camera->ITimerTrigger();
    });
}

void CCameraPool::ITriggerCameras(int direction)
{
    // The first host trigger replaces a timer mode and sets the stored direction and rate to 0;
    // later ones find the mode already set. ISetTriggerMode takes the trigger lock, which isn't
    // recursive, so this must not be called with that lock held.
    if (m_nTriggerMode != emTriggerModeHost)
        ISetTriggerMode(emTriggerModeHost, 0, 0);
    forEachCamera([&](const QString&, ICameraObject* camera) {
        if (!camera->GetSourceCamera())
            camera->ISoftTrigger(direction);
    });
}

// An empty list triggers nothing here, whereas ICommandListedCameras takes it to mean no filter.
// The trigger mode is left as it is.
void CCameraPool::ITriggerListedCameras(const QStringList& names)
{
    forEachCamera([&](const QString& name, ICameraObject* camera) {
        if (!camera->GetSourceCamera() && names.contains(name))
            camera->ISoftTrigger(0);
    });
}

void CCameraPool::ICommandListedCameras(const QStringList& names)
{
    forEachCamera([&](const QString& name, ICameraObject* camera) {
        if (!camera->GetSourceCamera() && (names.isEmpty() || names.contains(name)))
            camera->ICommand9();
    });
}

bool CCameraPool::ICamerasCommand5()
{
    forEachCamera([](const QString&, ICameraObject* camera) { camera->ICommand5(); });
    return true;
}

bool CCameraPool::ICamerasCommand6()
{
    forEachCamera([](const QString&, ICameraObject* camera) { camera->ICommand6(); });
    return true;
}

void CCameraPool::ISetCameraParam(const QString& name, void* param)
{
    // Only a null name means all cameras; an empty one that isn't null is looked up as a name.
    if (name.isNull())
        forEachCamera([&](const QString&, ICameraObject* camera) { camera->ISetParam(param); });
    else
        withCamera(name, [&](ICameraObject* camera) { camera->ISetParam(param); });
}

void CCameraPool::ISetVirtualCameraParam(const QString& name, void* value)
{
    forEachCamera([&](const QString& cameraName, ICameraObject* camera) {
        const bool isVirtual = DeviceFamily(camera->m_pConfig->type) == emDeviceVirtualCamera;
        if (isVirtual && (name.isEmpty() || name == cameraName))
            camera->ISetVirtualParam(value);
    });
}

QStringList CCameraPool::IGetDeviceList(emKxDeviceType type)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    for (ICameraObject* camera : qAsConst(m_mapCameras.m_map)) {
        if (camera->m_pConfig->type == type)
            return camera->IGetDeviceList();
    }
    // Unlocked before the search, which may have to load a plug-in and would hold up other users
    // of the map.
    lock.unlock();

    tagCAMERA_CONFIG record;
    record.type = type;
    // CLibCameraes is for one thread at a time. The record may live on the stack, because the
    // temporary camera made from it is deleted before the call returns.
    QMutexLocker searching(&m_searchMutex);
    return m_libSearch.GetDeviceList(&record, this);
}
