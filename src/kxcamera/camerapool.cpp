#include "kxcamera/camerapool.h"

#include "kxcamera/globalcamera.h"

CCameraPool::CCameraPool(CGlobalCamera& store)
    : m_store(store),
      m_triggerThread(this),
      m_libCameraes(store.m_pHostPaths->szPluginDir),
      m_lifeCycle(store),
      m_libSearch(store.m_pHostPaths->szPluginDir)
{}

CCameraPool::~CCameraPool()
{
    ClearImageCache();
}

int CCameraPool::Start()
{
    m_triggerThread.StartTrigger();
    return 0;
}

void CCameraPool::Shutdown()
{
    m_triggerThread.StopTrigger();
    ICloseCameras();
    IDestroyCameras();
    const QMutexLocker waitForSearch(&m_searchMutex);
}

QStringList CCameraPool::IGetCameraNames()
{
    return m_store.getCameraNames();
}

QStringList CCameraPool::IGetCameraNamesById()
{
    return m_store.getCameraNamesById();
}

QMap<QString, QString> CCameraPool::IGetShowNames()
{
    return m_store.getShowNames();
}

bool CCameraPool::IFindCameraConfig(quintptr unused, tagCAMERA_CONFIG* config)
{
    return m_store.findCameraConfig(unused, config);
}

bool CCameraPool::IGetCameraConfig(const QString& name, tagCAMERA_CONFIG* config)
{
    return m_store.getCameraConfig(name, config);
}

bool CCameraPool::IUpdateCameraConfig(const QString& name, const tagCAMERA_CONFIG* config)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    if (!m_store.updateCameraConfig(name, config))
        return false;
    withCamera(name, [](ICameraObject* camera) { camera->ISetParam(nullptr); });
    return true;
}

bool CCameraPool::ISetCameraConfig(const QString& name, const tagCAMERA_CONFIG* config, bool isNew,
                                   bool run)
{
    if (!config)
        return false;

    QMutexLocker lock(&m_mapCameras.m_mutex);
    if (isNew)
        retireCamera(name);
    else if (!ICloseCamera(name))
        return false;

    m_store.setCameraConfig(name, *config);
    if (isNew && !createCamera(name, m_store.cameraConfig(name)))
        return false;
    return IOpenCamera(name, true) && (!run || IRunCamera(name));
}

QList<tagWINDOW_CONFIG*> CCameraPool::IGetWindowConfigs()
{
    return m_store.windowConfigs();
}

QStringList CCameraPool::IGetWindowNames()
{
    return m_store.getWindowNames();
}

bool CCameraPool::IGetWindowConfig(const QString& name, tagWINDOW_CONFIG* config)
{
    return m_store.getWindowConfig(name, config);
}

bool CCameraPool::ISetWindowConfig(const QString& name, const tagWINDOW_CONFIG& config, bool unused)
{
    return m_store.setWindowConfig(name, config, unused);
}

bool CCameraPool::IRemoveWindowConfig(const QString& name)
{
    return m_store.removeWindowConfig(name);
}

/// Null when the name is taken, the record is null or the plug-in fails.
ICameraObject* CCameraPool::createCamera(const QString& name, tagCAMERA_CONFIG* record)
{
    if (m_mapCameras.Contains(name))
        return nullptr;
    ICameraObject* camera = m_libCameraes.CreateCamera(record, this);
    if (camera) {
        m_lifeCycle.setState(camera, emDeviceStateInitialized);
        m_mapCameras.Insert(name, camera);
    }
    return camera;
}

int CCameraPool::ICreateCameras()
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    for (const QString& name : m_store.getCameraNames())
        createCamera(name, m_store.cameraConfig(name));
    return m_mapCameras.Size();
}

int CCameraPool::CreateAndOpenCameras()
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    for (const QString& name : m_store.getCameraNames()) {
        ICameraObject* camera = createCamera(name, m_store.cameraConfig(name));
        if (!camera)
            continue;
        const bool opened = camera->IOpen() != 0;
        m_lifeCycle.setState(camera, opened ? emDeviceStateOpened : emDeviceStateUninitialized);
        if (!opened)
            DestroyCamera(name);
    }
    return m_mapCameras.Size();
}

bool CCameraPool::IAddCamera(const QString& name, emKxDeviceType type)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    if (m_mapCameras.Contains(name))
        return false;
    if (createCamera(name, m_store.addPrivateConfig(name, type)))
        return true;
    m_store.removePrivateConfig(name);
    return false;
}

bool CCameraPool::IRemoveCamera(const QString& name)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    retireCamera(name);
    m_store.removeCameraConfig(name);
    return true;
}

void CCameraPool::IDestroyCameras()
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    IPauseCameras({});
    ICloseCameras();
    for (const QString& name : m_mapCameras.Keys())
        retireCamera(name);
}

/// Winds the camera down, if there is one of that name, and deletes it.
void CCameraPool::retireCamera(const QString& name)
{
    withCamera(name, [&](ICameraObject* camera) {
        m_lifeCycle.pause(camera);
        unlinkCamera(camera); // Now, so that no source feeds it once it is closed.
        ICloseCamera(name);
        m_lifeCycle.setState(camera, emDeviceStateUninitialized);
        DestroyCamera(name);
    });
}

void CCameraPool::DestroyCamera(const QString& name)
{
    withCamera(name, [&](ICameraObject* camera) {
        unlinkCamera(camera);
        m_mapCameras.Remove(name);
        m_lifeCycle.forget(camera);
        m_libCameraes.DeleteCamera(camera);
        IReleaseImage(m_mapPendingImages.Take(name));
        m_store.removePrivateConfig(name);
    });
}

bool CCameraPool::IOpenCamera(const QString& name, bool reopen)
{
    bool opened = false;
    withCamera(name, [&](ICameraObject* camera) {
        if (reopen)
            ICloseCamera(name);
        opened = m_lifeCycle.open(camera);
    });
    return opened;
}

bool CCameraPool::ICloseCamera(const QString& name)
{
    return withCamera(name, [&](ICameraObject* camera) {
        m_lifeCycle.close(camera);
        // The rows that follow a reopening are of another part.
        IReleaseImage(m_mapPendingImages.Take(name));
    });
}

bool CCameraPool::IRunCamera(const QString& name)
{
    bool running = false;
    withCamera(name, [&](ICameraObject* camera) { running = m_lifeCycle.run(camera); });
    return running;
}

bool CCameraPool::IPauseCamera(const QString& name)
{
    return withCamera(name, [this](ICameraObject* camera) { m_lifeCycle.pause(camera); });
}

int CCameraPool::IOpenCameras(bool closeFirst)
{
    return openCameras(kAllCameras, closeFirst);
}

int CCameraPool::IOpenAutoCameras(bool closeFirst)
{
    return openCameras(kAutoOpenCameras, closeFirst);
}

int CCameraPool::openCameras(Selection selection, bool closeFirst)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    if (closeFirst)
        ICloseCameras();
    forEachCamera([&](const QString&, ICameraObject* camera) {
        if (selection == kAllCameras || camera->m_pConfig->auto_open)
            m_lifeCycle.open(camera);
    });
    linkCameras(selection);
    return 1;
}

void CCameraPool::ICloseCameras()
{
    forEachCamera([this](const QString& name, ICameraObject*) { ICloseCamera(name); });
}

void CCameraPool::IRunCameras()
{
    forEachCamera([this](const QString&, ICameraObject* camera) { m_lifeCycle.run(camera); });
}

void CCameraPool::IPauseCameras(const QString& name)
{
    if (name.isEmpty())
        forEachCamera([this](const QString&, ICameraObject* camera) { m_lifeCycle.pause(camera); });
    else
        IPauseCamera(name);
}

void CCameraPool::LinkVirtualCameras()
{
    linkCameras(kAllCameras);
}

void CCameraPool::linkCameras(Selection selection)
{
    forEachCamera([&](const QString&, ICameraObject* camera) {
        const tagCAMERA_CONFIG& record = *camera->m_pConfig;
        const bool selected = selection == kAllCameras || record.auto_open;
        if (!selected || record.type != emDeviceVirtualCamera || camera->GetSourceCamera())
            return;
        if (ICameraObject* source = m_mapCameras.Value(record.rely_on_camera, nullptr))
            setLinked(source, camera, true);
    });
}

void CCameraPool::unlinkCamera(ICameraObject* camera)
{
    if (ICameraObject* source = camera->GetSourceCamera())
        setLinked(source, camera, false);
    while (!camera->m_listDependents.isEmpty())
        setLinked(camera, camera->m_listDependents.constFirst(), false);
}

/// Either end may be following the link on its own thread, so both rest while it changes.
void CCameraPool::setLinked(ICameraObject* source, ICameraObject* dependent, bool linked)
{
    const bool sourceRan = m_lifeCycle.suspend(source);
    const bool dependentRan = m_lifeCycle.suspend(dependent);

    dependent->SetSourceCamera(linked ? source : nullptr);
    if (linked)
        source->AddDependentCamera(dependent);
    else
        source->m_listDependents.removeAll(dependent);

    if (dependentRan)
        m_lifeCycle.run(dependent);
    if (sourceRan)
        m_lifeCycle.run(source);
}
