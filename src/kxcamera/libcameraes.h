#pragma once

#include "kxbase/safemap.h"

#include <kx/cameraobject.h>

#include <QHash>
#include <QLibrary>

#include <memory>

/// The first type of the ten that share a plug-in: 140 for the types 140 to 149.
constexpr int DeviceFamily(emKxDeviceType type)
{
    constexpr int kTypesPerFamily = 10;
    return type / kTypesPerFamily * kTypesPerFamily;
}

/// The plug-in of one device type.
struct tagCAMERA_API
{
    pfnCameraCreate pfnCreate = nullptr;
    pfnCameraDelete pfnDelete = nullptr;
    std::unique_ptr<QLibrary> pLibrary; ///< Never told to unload: frames may outlive the pool.
    int nUseCount = 0;                  ///< The live cameras that it made.
};

/// Loads the camera plug-ins, and makes and deletes camera objects through them. It is for one
/// thread at a time.
class CLibCameraes
{
public:
    /// The text must outlive this object.
    explicit CLibCameraes(const char* pluginDir) : m_pszPluginDir(pluginDir) {}
    ~CLibCameraes();
    Q_DISABLE_COPY_MOVE(CLibCameraes)

    /// A failure is logged and not remembered, so the next request tries again.
    bool LoadCameraApi(emKxDeviceType type);

    /// Null when the plug-in is missing or refuses.
    ICameraObject* CreateCamera(tagCAMERA_CONFIG* config, IPoolCallback* callback);

    /// False for a camera that CreateCamera didn't make.
    bool DeleteCamera(ICameraObject* camera);

    /// Asks a temporary camera object, made from a record that is not null.
    QStringList GetDeviceList(tagCAMERA_CONFIG* config, IPoolCallback* callback);

private:
    static void FreeCameraApi(tagCAMERA_API*& api, void* context);
    QString pluginFileName(emKxDeviceType type) const;

    CSafeMap<emKxDeviceType, tagCAMERA_API*> m_mapApis;
    const char* const m_pszPluginDir;

    /// Which plug-in made each camera. Its record can't tell: the host may change the type there.
    QHash<const ICameraObject*, tagCAMERA_API*> m_mapMakers;
};
