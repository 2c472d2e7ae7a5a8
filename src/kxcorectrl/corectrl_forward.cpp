// The operations of ICoreCtrl that one of the three managers carries out.

#include "kxcorectrl/corectrl.h"

#include "kxcorectrl/globalcorectrl.h"

// The camera calls use the pool without a null test, as it is there for as long as a thread of the
// library runs. ISaveCameraConfig calls this one with m_saveMutex held, so it must not take that
// mutex.
QStringList CCoreCtrl::IGetCameraNames()
{
    return CameraPool()->IGetCameraNames();
}

QStringList CCoreCtrl::IGetCameraNamesById()
{
    return CameraPool()->IGetCameraNamesById();
}

// The first argument is handed on as it is, in spite of its name.
bool CCoreCtrl::IFindCameraConfig(quintptr unused, tagCAMERA_CONFIG* config)
{
    return CameraPool()->IFindCameraConfig(unused, config);
}

// ISaveCameraConfig calls this under m_saveMutex too, and leaves out a camera for which it returns
// false.
bool CCoreCtrl::IGetCameraConfig(const QString& name, tagCAMERA_CONFIG* config)
{
    return CameraPool()->IGetCameraConfig(name, config);
}

QStringList CCoreCtrl::IGetDeviceList(emKxDeviceType type)
{
    return CameraPool()->IGetDeviceList(type);
}

void CCoreCtrl::ISetTriggerMode(int mode, int rate)
{
    // The host can't choose a direction here, so the pool gets 0, as it does in IInitialize: mode
    // 1 with rate 50 goes on as 1, 0, 50.
    CameraPool()->ISetTriggerMode(mode, /*direction=*/0, rate);
}

int CCoreCtrl::IGetTriggerMode()
{
    return CameraPool()->IGetTriggerMode();
}

void CCoreCtrl::ITriggerCameras(int direction)
{
    CameraPool()->ITriggerCameras(direction);
}

void CCoreCtrl::ITriggerListedCameras(const QStringList& names)
{
    CameraPool()->ITriggerListedCameras(names);
}

void CCoreCtrl::ICommandListedCameras(const QStringList& names)
{
    CameraPool()->ICommandListedCameras(names);
}

QMap<QString, QString> CCoreCtrl::IGetShowNames()
{
    return CameraPool()->IGetShowNames();
}

bool CCoreCtrl::IUpdateCameraConfig(const QString& name, const tagCAMERA_CONFIG* config)
{
    return CameraPool()->IUpdateCameraConfig(name, config);
}

bool CCoreCtrl::IOpenCameras()
{
    // The pool answers with a number: 0 becomes false, anything else true. The host has no say in
    // closeFirst.
    return CameraPool()->IOpenCameras(/*closeFirst=*/true) != 0;
}

void CCoreCtrl::ISetVirtualCameraParam(const QString& name, void* value)
{
    CameraPool()->ISetVirtualCameraParam(name, value);
}

// The pointer is passed through; nothing here reads or frees what it points to.
void CCoreCtrl::ISetCameraParam(const QString& name, void* param)
{
    CameraPool()->ISetCameraParam(name, param);
}

bool CCoreCtrl::IAddCamera(const QString& name, emKxDeviceType type)
{
    return CameraPool()->IAddCamera(name, type);
}

bool CCoreCtrl::IOpenCamera(const QString& name)
{
    // The host can't ask for an open without reopen, since the flag is fixed here.
    return CameraPool()->IOpenCamera(name, /*reopen=*/true);
}

bool CCoreCtrl::ICloseCamera(const QString& name)
{
    return CameraPool()->ICloseCamera(name);
}

bool CCoreCtrl::IRunCamera(const QString& name)
{
    return CameraPool()->IRunCamera(name);
}

bool CCoreCtrl::IPauseCamera(const QString& name)
{
    return CameraPool()->IPauseCamera(name);
}

bool CCoreCtrl::IRemoveCamera(const QString& name)
{
    return CameraPool()->IRemoveCamera(name);
}

bool CCoreCtrl::ISetCameraConfig(const QString& name, const tagCAMERA_CONFIG* config, bool isNew,
                                 bool run)
{
    return CameraPool()->ISetCameraConfig(name, config, isNew, run);
}

QStringList CCoreCtrl::IGetWindowNames()
{
    return CameraPool()->IGetWindowNames();
}

// IRemoveWindowConfig calls this with m_windowRecordsMutex held, so locking that mutex here would
// hang.
bool CCoreCtrl::IGetWindowConfig(const QString& name, tagWINDOW_CONFIG* config)
{
    return CameraPool()->IGetWindowConfig(name, config);
}

bool CCoreCtrl::ICamerasCommand5()
{
    return CameraPool()->ICamerasCommand5();
}

bool CCoreCtrl::ICamerasCommand6()
{
    return CameraPool()->ICamerasCommand6();
}

void CCoreCtrl::IReserved11(void*, void*, void*) {}

IAlgorithmOption* CCoreCtrl::IGetAlgorithmOption(int algorithmId)
{
    // Read once into a local: freeModules may clear the context's pointer between the test and the
    // call.
    IImgProc* imgProc = ImgProc();
    return imgProc ? imgProc->IGetAlgorithmOption(algorithmId) : nullptr;
}

void CCoreCtrl::ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len)
{
    // Without the module the frame is dropped, and the caller isn't told.
    if (ICommunicate* communicate = Communicate())
        communicate->ISendFrame(request, data, len);
}

void CCoreCtrl::IWriteIo(const tagKX_IO_OUT_CONTROL& request)
{
    if (ICommunicate* communicate = Communicate())
        communicate->IWriteIo(request);
}

void CCoreCtrl::ISetCommEnabled(const QString& name, bool enabled)
{
    if (ICommunicate* communicate = Communicate())
        communicate->ISetCommEnabled(name, enabled);
}

QStringList CCoreCtrl::IGetCommNames()
{
    // An empty list can mean either no channels or no module.
    ICommunicate* communicate = Communicate();
    return communicate ? communicate->IGetCommNames() : QStringList();
}

bool CCoreCtrl::IGetCommConfig(const QString& name, tagCOMM_CONFIG* config)
{
    ICommunicate* communicate = Communicate();
    // The && skips the call when the module is gone, so config is then left as it was.
    return communicate && communicate->IGetCommConfig(name, config);
}

bool CCoreCtrl::IOpenComm(const QString& name)
{
    ICommunicate* communicate = Communicate();
    return communicate && communicate->IOpenComm(name);
}

bool CCoreCtrl::ICloseComm(const QString& name)
{
    ICommunicate* communicate = Communicate();
    return communicate && communicate->ICloseComm(name);
}

bool CCoreCtrl::ISetCommConfig(const QString& name, const tagCOMM_CONFIG* config, bool isNew)
{
    ICommunicate* communicate = Communicate();
    // False can mean that the module is gone or that it refused; the two look the same to the
    // host.
    return communicate && communicate->ISetCommConfig(name, config, isNew);
}

bool CCoreCtrl::IDeleteComm(const QString& name)
{
    ICommunicate* communicate = Communicate();
    return communicate && communicate->IDeleteComm(name);
}
