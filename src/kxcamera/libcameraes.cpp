/*
 * Turns a device type into a plug-in and the plug-in into camera objects. CreateCamera loads on
 * demand and notes which plug-in made the camera, so that DeleteCamera can give it back to the
 * same one. GetDeviceList does both around one question, then forgets a plug-in that has no live
 * camera.
 */
#include "kxcamera/libcameraes.h"

#include "kxbase/logging.h"
#include "libwq/dllloader.h"

CLibCameraes::~CLibCameraes()
{
    m_mapApis.Clear(FreeCameraApi);
}

void CLibCameraes::FreeCameraApi(tagCAMERA_API*& api, void* /*context*/)
{
    delete api;
}

QString CLibCameraes::pluginFileName(emKxDeviceType type) const
{
    QString directory = QString::fromUtf8(m_pszPluginDir);
    if (!directory.endsWith('\\') && !directory.endsWith('/'))
        directory += '\\';
    // Types 140 to 149 all give kxCam_140d; QLibrary finds the platform's suffix itself.
    return directory + "kxCam_" + QString::number(DeviceFamily(type)) + 'd';
}

bool CLibCameraes::LoadCameraApi(emKxDeviceType type)
{
    // The key is the exact type, so 141 and 143 get an entry each, though both name the same file.
    if (m_mapApis.Contains(type))
        return true;

    const QString fileName = pluginFileName(type);
    auto api = std::make_unique<tagCAMERA_API>();
    api->pLibrary = std::make_unique<QLibrary>(SystemPath(fileName));
    api->pfnCreate = ResolveExport<pfnCameraCreate>(*api->pLibrary, "Camera_Create");
    api->pfnDelete = ResolveExport<pfnCameraDelete>(*api->pLibrary, "Camera_Delete");
    if (!api->pfnCreate || !api->pfnDelete) {
        qCCritical(lcCamera,
                   "Failed to Load camera's dll: %s; ERROR: %s - CLibCameraes::LoadCameraApi",
                   qUtf8Printable(fileName), qUtf8Printable(api->pLibrary->errorString()));
        return false;
    }
    m_mapApis.Insert(type, api.release());
    return true;
}

ICameraObject* CLibCameraes::CreateCamera(tagCAMERA_CONFIG* config, IPoolCallback* callback)
{
    if (!config || !callback || !LoadCameraApi(config->type))
        return nullptr;

    tagCAMERA_API* api = m_mapApis.Value(config->type, nullptr);
    ICameraObject* camera = api->pfnCreate(config, callback);
    if (camera) {
        ++api->nUseCount;
        m_mapMakers.insert(camera, api);
    }
    return camera;
}

bool CLibCameraes::DeleteCamera(ICameraObject* camera)
{
    tagCAMERA_API* api = m_mapMakers.take(camera);
    if (!api)
        return false;
    api->pfnDelete(camera);
    --api->nUseCount;
    return true;
}

QStringList CLibCameraes::GetDeviceList(tagCAMERA_CONFIG* config, IPoolCallback* callback)
{
    const emKxDeviceType type = config->type; // Now, for the plug-in may change it.
    ICameraObject* camera = CreateCamera(config, callback);
    if (!camera)
        return {};

    const QStringList devices = camera->IGetDeviceList();
    DeleteCamera(camera);
    // With one live camera the count goes 1, 2, 1 and the entry stays; with none it goes 0, 1, 0
    // and the entry is dropped, to be loaded again on the next request.
    if (m_mapApis.Value(type, nullptr)->nUseCount == 0)
        delete m_mapApis.Take(type);
    return devices;
}
