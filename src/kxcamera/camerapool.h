#pragma once

#include "kxbase/cameramodule.h"
#include "kxbase/safelist.h"
#include "kxbase/safemap.h"
#include "kxcamera/cameralifecycle.h"
#include "kxcamera/libcameraes.h"
#include "kxcamera/triggerthread.h"

#include <kx/cameraobject.h>

#include <atomic>
#include <optional>

class CGlobalCamera;

/// Owns the live cameras and the frames that they have pushed.
///
/// Lock order: the trigger thread's mutex, the camera map's, the life cycle's, the store's. The
/// first two are held across calls to a plug-in, which may be joining its acquisition thread, so a
/// push takes neither.
class CCameraPool final : public ICameraPool, public IPoolCallback
{
public:
    /// With this many images waiting, line-scan rows are dropped and the software trigger rests.
    static constexpr int kQueueLimit = 32;

    /// The store must outlive the pool.
    explicit CCameraPool(CGlobalCamera& store);

    /// Call Shutdown first.
    ~CCameraPool() override;

    /// Starts the trigger thread, or restarts it. Always 0.
    int Start();

    /// Stops the trigger thread, deletes the cameras and waits for a device search to end.
    void Shutdown();

    // Records and life cycle: camerapool.cpp

    QStringList IGetCameraNames() override;
    QStringList IGetCameraNamesById() override;
    QMap<QString, QString> IGetShowNames() override;
    bool IFindCameraConfig(quintptr unused, tagCAMERA_CONFIG* config) override;
    bool IGetCameraConfig(const QString& name, tagCAMERA_CONFIG* config) override;
    bool IUpdateCameraConfig(const QString& name, const tagCAMERA_CONFIG* config) override;
    bool ISetCameraConfig(const QString& name, const tagCAMERA_CONFIG* config, bool isNew,
                          bool run) override;
    QList<tagWINDOW_CONFIG*> IGetWindowConfigs() override;
    QStringList IGetWindowNames() override;
    bool IGetWindowConfig(const QString& name, tagWINDOW_CONFIG* config) override;
    bool ISetWindowConfig(const QString& name, const tagWINDOW_CONFIG& config,
                          bool unused) override;
    bool IRemoveWindowConfig(const QString& name) override;

    int ICreateCameras() override;
    bool IAddCamera(const QString& name, emKxDeviceType type) override;
    bool IRemoveCamera(const QString& name) override;
    void IDestroyCameras() override;
    bool IOpenCamera(const QString& name, bool reopen) override;
    bool ICloseCamera(const QString& name) override;
    bool IRunCamera(const QString& name) override;
    bool IPauseCamera(const QString& name) override;
    int IOpenCameras(bool closeFirst) override;
    int IOpenAutoCameras(bool closeFirst) override;
    void ICloseCameras() override;
    void IRunCameras() override;
    void IPauseCameras(const QString& name) override;

    /// As ICreateCameras, but opens each new camera and keeps it only if that succeeds.
    int CreateAndOpenCameras();

    /// Deletes the camera without closing it; its record's state stays.
    void DestroyCamera(const QString& name);

    /// Links the virtual cameras to their sources, and opens none.
    void LinkVirtualCameras();

    // Triggers and commands: camerapool_commands.cpp

    void ISetTriggerMode(int mode, int direction, int rate) override;
    int IGetTriggerMode() override;
    void ITriggerCameras(int direction) override;
    void ITriggerListedCameras(const QStringList& names) override;
    void ICommandListedCameras(const QStringList& names) override;
    bool ICamerasCommand5() override;
    bool ICamerasCommand6() override;
    void ISetCameraParam(const QString& name, void* param) override;
    void ISetVirtualCameraParam(const QString& name, void* value) override;
    QStringList IGetDeviceList(emKxDeviceType type) override;
    void IReserved29(void*, int, int) override {}

    /// For the trigger thread.
    void TimerTrigger(const tagTRIGGER_INFO* info);
    int triggerDirection() const;

    // Frames: camerapool_frames.cpp

    int IPushCameraData(ICameraObject* camera) override;
    int IPushCameraData2(ICameraObject* camera) override;
    tagHOST_PATHS* IGetHostPaths() override;
    CWqCameraImage* IPopImage() override;
    void IReleaseImage(CWqCameraImage* image) override;
    void ISetMeterValue(quint64 meter, qint64 value) override;

    virtual int GetImageCount() { return ImageCount(); }
    int ImageCount() const { return m_listImages.Size(); }

private:
    enum Selection {
        kAllCameras,
        kAutoOpenCameras,
    };

    /// Calls action(name, camera) in name order, with the camera map locked throughout.
    template <typename Action>
    void forEachCamera(Action action)
    {
        QMutexLocker lock(&m_mapCameras.m_mutex);
        const QMap<QString, ICameraObject*>& cameras = m_mapCameras.m_map;
        for (auto entry = cameras.begin(); entry != cameras.end(); ++entry)
            action(entry.key(), entry.value());
    }

    /// Calls action(camera) with the camera map locked. False when no camera has the name.
    template <typename Action>
    bool withCamera(const QString& name, Action action)
    {
        QMutexLocker lock(&m_mapCameras.m_mutex);
        ICameraObject* camera = m_mapCameras.Value(name, nullptr);
        if (camera)
            action(camera);
        return camera != nullptr;
    }

    // The caller of these holds the camera map's lock.
    ICameraObject* createCamera(const QString& name, tagCAMERA_CONFIG* record);
    void retireCamera(const QString& name);
    void unlinkCamera(ICameraObject* camera);
    void setLinked(ICameraObject* source, ICameraObject* dependent, bool linked);

    int openCameras(Selection selection, bool closeFirst);
    void linkCameras(Selection selection);

    bool warnIfQueueFull() const;
    std::optional<tagCAMERA_CONFIG> admitFrame(ICameraObject* camera) const;
    std::optional<QVariant> askUserData(int cameraId, const char* caller) const;
    void appendRows(const ICameraObject& camera, const tagCAMERA_CONFIG& config,
                    const QVariant& userData);
    void enforceFrameLimit(ICameraObject* camera);
    void ClearImageCache();
    static void DeleteImage(CWqCameraImage*& image, void* context);

    CGlobalCamera& m_store;

    /// Each camera's half-built line-scan image. A push takes it out while it adds to it.
    CSafeMap<QString, CWqCameraImage*> m_mapPendingImages;
    CSafeList<CWqCameraImage*> m_listImages; ///< The queue, oldest first.

    CTriggerThread m_triggerThread;
    std::atomic<int> m_nTriggerMode{0};
    std::atomic<int> m_nFrameRate{0};

    /// Its lock puts the calls to the cameras in single file, and guards the loader and the links.
    /// It is also held for every change of a record's settings, so whoever holds it may read them.
    CSafeMap<QString, ICameraObject*> m_mapCameras;
    CLibCameraes m_libCameraes;
    CCameraLifeCycle m_lifeCycle;

    /// Makes the temporary cameras that search for devices. That can take seconds, and no trigger
    /// must wait for it, so it is done without the camera map's lock.
    CLibCameraes m_libSearch;

    /// Guards m_libSearch. Recursive, as a failed load is logged under it, to the host's handler.
    QRecursiveMutex m_searchMutex;

    std::atomic<quint64> m_nMeterValue{0};
    std::atomic<qint64> m_nMeterAux{0};
};
