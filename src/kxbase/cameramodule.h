#pragma once

/// @file
/// Where core control and the camera module meet.

#include <kx/cameraconfig.h>
#include <kx/hostpaths.h>
#include <kx/windowconfig.h>

#include <QMap>
#include <QVariant>

class CWqCameraImage;

/// The trigger modes that the library acts on. Any other only reaches the plug-ins.
enum emTriggerMode : qint32 {
    emTriggerModeHost = 1,
    emTriggerModeTimer2 = 2,
    emTriggerModeTimer3 = 3,
};

/// How the camera module reaches the host; see IGuiCallback.
class ICameraCallback
{
public:
    virtual ~ICameraCallback() = default;

    /// Called for every push, on the plug-in's thread.
    virtual QVariant IGetVariantById(int id) = 0;
    virtual void INewCameraImage(const QVariantMap& message) = 0;
};

/// The cameras, their records and the frame queue. Any thread may call it. An operation without a
/// comment is described at its namesake in ICoreCtrl.
class ICameraPool
{
public:
    virtual ~ICameraPool() = default;

    virtual QStringList IGetCameraNames() = 0;
    virtual QStringList IGetCameraNamesById() = 0;
    virtual bool IFindCameraConfig(quintptr unused, tagCAMERA_CONFIG* config) = 0;
    virtual bool IGetCameraConfig(const QString& name, tagCAMERA_CONFIG* config) = 0;
    virtual bool IUpdateCameraConfig(const QString& name, const tagCAMERA_CONFIG* config) = 0;
    virtual QStringList IGetDeviceList(emKxDeviceType type) = 0;

    /// Makes a camera for every record that has none, and returns how many cameras there now are.
    virtual int ICreateCameras() = 0;

    /// Pauses, closes and deletes every camera. The records stay.
    virtual void IDestroyCameras() = 0;

    virtual bool IAddCamera(const QString& name, emKxDeviceType type) = 0;

    /// With reopen, closes the camera first.
    virtual bool IOpenCamera(const QString& name, bool reopen) = 0;

    virtual bool ICloseCamera(const QString& name) = 0;
    virtual bool IRunCamera(const QString& name) = 0;
    virtual bool IPauseCamera(const QString& name) = 0;
    virtual bool IRemoveCamera(const QString& name) = 0;
    virtual bool ISetCameraConfig(const QString& name, const tagCAMERA_CONFIG* config, bool isNew,
                                  bool run) = 0;

    /// Opens every camera and links the virtual ones to their sources. Always 1.
    virtual int IOpenCameras(bool closeFirst) = 0;

    /// The same for the cameras that have auto_open.
    virtual int IOpenAutoCameras(bool closeFirst) = 0;

    virtual void ICloseCameras() = 0;
    virtual void IRunCameras() = 0;

    /// Pauses the named camera; with an empty name, all.
    virtual void IPauseCameras(const QString& name) = 0;

    virtual void ISetTriggerMode(int mode, int direction, int rate) = 0;
    virtual int IGetTriggerMode() = 0;
    virtual void ITriggerCameras(int direction) = 0;
    virtual void ITriggerListedCameras(const QStringList& names) = 0;
    virtual void ICommandListedCameras(const QStringList& names) = 0;

    /// The oldest queued image, or null. It is the caller's until IReleaseImage.
    virtual CWqCameraImage* IPopImage() = 0;

    /// Deletes a popped image. Null is ignored.
    virtual void IReleaseImage(CWqCameraImage* image) = 0;

    virtual void ISetCameraParam(const QString& name, void* param) = 0;

    /// Does nothing.
    virtual void IReserved29(void*, int, int) = 0;

    /// The stored window records themselves, each valid until it is removed. Don't read one while
    /// another thread sets or removes window records.
    virtual QList<tagWINDOW_CONFIG*> IGetWindowConfigs() = 0;

    virtual QMap<QString, QString> IGetShowNames() = 0;

    /// Sets the meter value that stamps the line-scan images completed from now on.
    virtual void ISetMeterValue(quint64 meter, qint64 value) = 0;

    virtual void ISetVirtualCameraParam(const QString& name, void* value) = 0;
    virtual QStringList IGetWindowNames() = 0;
    virtual bool IGetWindowConfig(const QString& name, tagWINDOW_CONFIG* config) = 0;

    /// These two deal with the record alone; the window is core control's.
    virtual bool ISetWindowConfig(const QString& name, const tagWINDOW_CONFIG& config,
                                  bool unused) = 0;
    virtual bool IRemoveWindowConfig(const QString& name) = 0;

    virtual bool ICamerasCommand5() = 0;
    virtual bool ICamerasCommand6() = 0;
};

/// What it points to must outlive the module.
struct tagCAMERA_INI_SETTING
{
    ICameraCallback* pCameraCallback = nullptr;
    tagHOST_PATHS* pHostPaths = nullptr;
};

/// Reads camera.json and makes the pool, unless it exists, and (re)starts the trigger thread.
/// Null for a null record or null paths.
ICameraPool* Lib_Camera_Init(const tagCAMERA_INI_SETTING* setting);

/// Deletes the cameras, the queued images and the pool, if there is one.
void Lib_Camera_Free();

/// The absolute path of camera.json if that was there at the start and was not read; else empty.
QString Lib_Camera_UnreadFile();
