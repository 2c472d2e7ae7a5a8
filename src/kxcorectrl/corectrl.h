#pragma once

#include "kxbase/safemap.h"
#include "kxcorectrl/algorithmresult.h"
#include "kxcorectrl/algorithmshared.h"

#include <kx/corectrl.h>

#include <QMutex>

#include <memory>
#include <vector>

class CWqCameraImage;
class QKxThreadImage;

/// The object that the host drives. It owns the image threads, the display windows and the two
/// stores of values, and hands everything else on to the three managers.
///
/// It holds no lock while it calls the host or waits for a thread.
class CCoreCtrl final : public ICoreCtrl
{
public:
    /// The modules must have been started.
    CCoreCtrl();
    ~CCoreCtrl() override;
    Q_DISABLE_COPY_MOVE(CCoreCtrl)

    // Acquisition: corectrl.cpp.
    int IInitialize(IDetectorEngine* engine) override;
    void IUninitialize() override;
    void IStartImageThreads() override;
    void IStopImageThreads() override;

    /// IUninitialize for the last time: no image thread can be made after it.
    void shutDown();

    // Windows and values: corectrl_display.cpp.
    QImage IGetWindowImage(const QString& key, int* lastFrame, QString* lastUrl) override;
    QImage IGetOriginImage(const QString& key) override;
    void ISetSharedValue(const QString& key, const QVariant& value) override;
    void ISetAlgorithmResult(const QString& key, const QVariant& value) override;
    bool ISetWindowConfig(const QString& name, const tagWINDOW_CONFIG& config,
                          bool createWindow) override;
    bool IRemoveWindowConfig(const QString& name) override;

    /// Posts the image to the host and paints it into the camera's window of that index.
    /// @return true when there is such a window and it has changed.
    bool showCameraImage(const QByteArray& camera, unsigned int frame, const QImage& image,
                         qint64 time, int windowIndex, const QString& url);

    /// Shows the frame itself, in its camera's first window.
    void showFrame(CWqCameraImage* frame);

    /// These serve IImageObject::IDrawShape, IShowImage and IAddAlgorithmResult.
    void drawShape(int type, const void* data, int size, CWqCameraImage* frame);
    void showProcessedImage(QImage& image, CWqCameraImage* frame);
    void addAlgorithmResult(const QString& key, const QVariant& value);

    IAlgorithmShared* algorithmShared() { return &m_algorithmShared; }

    // Saving: corectrl_save.cpp.
    bool ISaveCommConfig(const QString& path) override;
    bool ISaveCameraConfig(const QString& path) override;

    // Handed on: corectrl_forward.cpp.
    QStringList IGetCameraNames() override;
    QStringList IGetCameraNamesById() override;
    bool IFindCameraConfig(quintptr unused, tagCAMERA_CONFIG* config) override;
    bool IGetCameraConfig(const QString& name, tagCAMERA_CONFIG* config) override;
    QStringList IGetDeviceList(emKxDeviceType type) override;
    void ISetTriggerMode(int mode, int rate) override;
    int IGetTriggerMode() override;
    void ITriggerCameras(int direction) override;
    void ITriggerListedCameras(const QStringList& names) override;
    void ICommandListedCameras(const QStringList& names) override;
    void IReserved11(void*, void*, void*) override;
    QMap<QString, QString> IGetShowNames() override;
    IAlgorithmOption* IGetAlgorithmOption(int algorithmId) override;
    void ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len) override;
    bool IUpdateCameraConfig(const QString& name, const tagCAMERA_CONFIG* config) override;
    bool IOpenCameras() override;
    void ISetVirtualCameraParam(const QString& name, void* value) override;
    void ISetCameraParam(const QString& name, void* param) override;
    void IWriteIo(const tagKX_IO_OUT_CONTROL& request) override;
    bool IAddCamera(const QString& name, emKxDeviceType type) override;
    bool IOpenCamera(const QString& name) override;
    bool ICloseCamera(const QString& name) override;
    bool IRunCamera(const QString& name) override;
    bool IPauseCamera(const QString& name) override;
    bool IRemoveCamera(const QString& name) override;
    bool ISetCameraConfig(const QString& name, const tagCAMERA_CONFIG* config, bool isNew,
                          bool run) override;
    void ISetCommEnabled(const QString& name, bool enabled) override;
    QStringList IGetCommNames() override;
    bool IGetCommConfig(const QString& name, tagCOMM_CONFIG* config) override;
    bool IOpenComm(const QString& name) override;
    bool ICloseComm(const QString& name) override;
    bool ISetCommConfig(const QString& name, const tagCOMM_CONFIG* config, bool isNew) override;
    bool IDeleteComm(const QString& name) override;
    QStringList IGetWindowNames() override;
    bool IGetWindowConfig(const QString& name, tagWINDOW_CONFIG* config) override;
    bool ICamerasCommand5() override;
    bool ICamerasCommand6() override;

private:
    /// Shared with each image thread that is drawing into it or telling the host about it, so that
    /// the host can remove a window at any time.
    using WindowPointer = std::shared_ptr<CImageWindow>;
    using ThreadList = std::vector<std::shared_ptr<QKxThreadImage>>;

    int createImageThreads(IDetectorEngine* engine);

    int createImageWindows();
    bool createImageWindow(const tagWINDOW_CONFIG& config);
    static void deleteImageWindow(WindowPointer& window, void* context);
    WindowPointer findWindow(const QByteArray& camera, int index) const;
    void sendResults();

    /// Ends a save. It lets go of m_saveMutex before it logs, for a log line calls the host.
    bool saveJsonToFile(const QJsonObject& object, const QString& path, QMutexLocker& saving);

    ThreadList m_listImageThreads;
    bool m_bShutDown = false;
    QMutex m_threadsMutex; ///< Guards the two above.

    CSafeMap<QString, WindowPointer> m_mapImageWindows; ///< By CImageWindow::key.

    /// Held while the pool's window records are changed or read through their pointers. It comes
    /// before the window map's lock and the pool's.
    QMutex m_windowRecordsMutex;

    /// Held for the whole of a save: Windows won't replace a file that another save is reading, nor
    /// open one that is being replaced. It comes before m_windowRecordsMutex.
    QMutex m_saveMutex;

    /// The settings files that were not read at the start, each until a save has replaced it.
    /// Guarded by m_saveMutex.
    QStringList m_listUnreadFiles;

    CAlgorithmResult m_algorithmResult;
    CAlgorithmShared m_algorithmShared;
};
