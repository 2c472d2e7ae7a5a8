#pragma once

/// @file
/// The host's side of the library: its two exports and the interface that they give.

#include "abi.h"
#include "algorithmoption.h"
#include "cameraconfig.h"
#include "commconfig.h"
#include "commrequest.h"
#include "guicallback.h"
#include "hostpaths.h"
#include "ioctrl.h"
#include "windowconfig.h"

#include <QImage>
#include <QMap>

/// The host's own object, which the host defines. The library only passes it to the algorithms.
class IDetectorEngine;

/// The argument of Lib_CoreCtrl_Init. The library keeps both pointers, but not the record.
struct tagCORECTRL_INI_SETTING
{
    IGuiCallback* pGuiCallback = nullptr; ///< May be null: the host is then told nothing.
    tagHOST_PATHS* pHostPaths = nullptr;  ///< Required.
};

static_assert(sizeof(tagCORECTRL_INI_SETTING) == 16);
KX_ASSERT_OFFSET(tagCORECTRL_INI_SETTING, pGuiCallback, 0);
KX_ASSERT_OFFSET(tagCORECTRL_INI_SETTING, pHostPaths, 8);

/// The export "Lib_CoreCtrl_Init", given a tagCORECTRL_INI_SETTING. It reads the configuration and
/// starts the channels and the IO; cameras wait for ICoreCtrl::IInitialize. A QCoreApplication must
/// exist. Called again before Lib_CoreCtrl_Free, it returns the same object.
/// @return the ICoreCtrl, or null on failure. Call Lib_CoreCtrl_Free in either case.
using pfnCoreCtrlInit = void* (*)(void* setting);

/// The export "Lib_CoreCtrl_Free". It stops every thread and frees everything, and saves nothing.
/// It is harmless when nothing was started, and Lib_CoreCtrl_Init may follow it. It waits for one
/// IGetDeviceList that is searching on another thread; the host's other calls must have returned.
///
/// Call it before the process exits, or the threads run on while that is being taken apart. Images
/// and messages stay valid after it: once started, the library stays in memory even if unloaded.
using pfnCoreCtrlFree = void (*)();

/// Drives the station. The library owns it until Lib_CoreCtrl_Free; never delete it.
///
/// Call it from any of the host's threads. The two exports and the last four operations start and
/// stop threads: they must not overlap one another, and are not for use inside an IGuiCallback.
///
/// Nothing throws. An unknown name or a null record gives false or an empty result unless an
/// operation says otherwise, and an output is then left as it was.
class ICoreCtrl
{
public:
    virtual ~ICoreCtrl() = default;

    /// The names of the camera records, sorted.
    virtual QStringList IGetCameraNames() = 0;

    /// The same names, in the order of their ids.
    virtual QStringList IGetCameraNamesById() = 0;

    /// Fills the record from the stored one that has its name.
    virtual bool IFindCameraConfig(quintptr unused, tagCAMERA_CONFIG* config) = 0;

    /// Copies a camera's record, its current state included.
    virtual bool IGetCameraConfig(const QString& name, tagCAMERA_CONFIG* config) = 0;

    /// The devices that the plug-in for this type can reach. A camera of the type answers, and
    /// holds up all triggers meanwhile; without one a temporary object does, and holds up none.
    virtual QStringList IGetDeviceList(emKxDeviceType type) = 0;

    /// Sets the trigger mode and runs every camera. In mode 1 the host triggers; in modes 2 and 3
    /// the library does, rate times a second (0: every 5 ms) while fewer than 32 images wait.
    ///
    /// The rate is also every camera's frame limit: see ICameraObject::IsFrameLimitReached.
    virtual void ISetTriggerMode(int mode, int rate) = 0;
    virtual int IGetTriggerMode() = 0;

    /// Triggers every camera that has no source, after switching to mode 1 and rate 0 if the mode
    /// is another.
    virtual void ITriggerCameras(int direction) = 0;

    /// Triggers the named cameras that have no source. The mode stays.
    virtual void ITriggerListedCameras(const QStringList& names) = 0;

    /// ICameraObject::ICommand9 on the named cameras that have no source; with no names, on all.
    virtual void ICommandListedCameras(const QStringList& names) = 0;

    /// Does nothing.
    virtual void IReserved11(void*, void*, void*) = 0;

    /// A window's CImageWindow::readyImage, its highest frame number and the path of the last frame
    /// drawn. The key is the camera's name, "_" and the window's index. Either output may be null.
    /// For an unknown key the image is null and lastFrame is -1.
    virtual QImage IGetWindowImage(const QString& key, int* lastFrame, QString* lastUrl) = 0;

    /// Each camera's showname, by its name.
    virtual QMap<QString, QString> IGetShowNames() = 0;

    /// The option store of an algorithm id, made on first use.
    virtual IAlgorithmOption* IGetAlgorithmOption(int algorithmId) = 0;

    /// Queues a copy of the bytes on a channel, where they wait until it is open. Serial and USB
    /// send the first 16 in a packet; TCP sends them all, as they are.
    virtual void ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len) = 0;

    /// Changes save, algorithm, exposure, folder, gain and discard, and nothing else, without
    /// stopping the camera.
    virtual bool IUpdateCameraConfig(const QString& name, const tagCAMERA_CONFIG* config) = 0;

    /// Closes and opens every camera, and links the virtual ones to their sources. Always true: the
    /// records' states tell which have opened.
    virtual bool IOpenCameras() = 0;

    /// ICameraObject::ISetVirtualParam on the named virtual camera; with an empty name, on all.
    virtual void ISetVirtualCameraParam(const QString& name, void* value) = 0;

    /// A window's CImageWindow::originImage.
    virtual QImage IGetOriginImage(const QString& key) = 0;

    /// ICameraObject::ISetParam on the named camera; with a null (not merely empty) name, on all.
    virtual void ISetCameraParam(const QString& name, void* param) = 0;

    /// Sets a value for the algorithms to read through IAlgorithmShared.
    virtual void ISetSharedValue(const QString& key, const QVariant& value) = 0;

    /// Queues an output request for the IO thread. Without an IO plug-in it is dropped.
    virtual void IWriteIo(const tagKX_IO_OUT_CONTROL& request) = 0;

    /// Replaces a result, and sends all results to IGuiCallback::IUpdateAlgorithmResult.
    virtual void ISetAlgorithmResult(const QString& key, const QVariant& value) = 0;

    /// Makes a camera with a blank record, which is neither listed nor saved until ISetCameraConfig
    /// fills it. False when a camera has the name or the plug-in fails.
    ///
    /// A camera made here or by ISetCameraConfig has the trigger mode 0 and the frame limit 0 until
    /// the next ISetTriggerMode, so it is paused after its first frame (see
    /// ICameraObject::IsFrameLimitReached). It has no link until the next IOpenCameras.
    virtual bool IAddCamera(const QString& name, emKxDeviceType type) = 0;

    /// Closes the camera, then opens it. Cameras are called one at a time, so one that is slow to
    /// open holds up the triggers of all.
    virtual bool IOpenCamera(const QString& name) = 0;
    virtual bool ICloseCamera(const QString& name) = 0;
    virtual bool IRunCamera(const QString& name) = 0;
    virtual bool IPauseCamera(const QString& name) = 0;

    /// Deletes the camera and its record. Always true. Running cameras that were linked to it are
    /// paused for a moment; only IOpenCameras and IInitialize link cameras anew.
    virtual bool IRemoveCamera(const QString& name) = 0;

    /// Stores the record as it is, opens the camera with it and, if asked, runs it. With isNew a
    /// camera is made, in place of any of that name (see IAddCamera); without, it must exist.
    virtual bool ISetCameraConfig(const QString& name, const tagCAMERA_CONFIG* config, bool isNew,
                                  bool run) = 0;

    /// Sets the record's enabled flag. It opens and closes nothing.
    virtual void ISetCommEnabled(const QString& name, bool enabled) = 0;

    /// The names of the channels, sorted. A record from which no channel could be made is left out.
    virtual QStringList IGetCommNames() = 0;

    /// Copies a channel's record, its current state included.
    virtual bool IGetCommConfig(const QString& name, tagCOMM_CONFIG* config) = 0;

    /// Asks an enabled channel to open. True says that it was asked; the record's state tells the
    /// outcome later. A serial channel or TCP client that has closed stays so until asked again. A
    /// USB channel opens by itself, enabled or not, and ignores this and ICloseComm.
    virtual bool IOpenComm(const QString& name) = 0;

    /// Asks a channel to close. True says that it was asked.
    virtual bool ICloseComm(const QString& name) = 0;

    /// With isNew, adds a channel; false when the record's name is in use. Without, closes the
    /// named channel and overwrites the record that has config's name. Then, if config is enabled,
    /// its channel is asked to open.
    virtual bool ISetCommConfig(const QString& name, const tagCOMM_CONFIG* config, bool isNew) = 0;

    /// Deletes the channel and its record. Always true.
    virtual bool IDeleteComm(const QString& name) = 0;

    /// The names of the window records.
    virtual QStringList IGetWindowNames() = 0;
    virtual bool IGetWindowConfig(const QString& name, tagWINDOW_CONFIG* config) = 0;

    /// Overwrites the named record, or adds one. With createWindow its window is made as well;
    /// false when a window has that key already, which then keeps its former settings.
    virtual bool ISetWindowConfig(const QString& name, const tagWINDOW_CONFIG& config,
                                  bool createWindow) = 0;

    /// Deletes the record and its window. Always true. Stop using the window's pointer first.
    virtual bool IRemoveWindowConfig(const QString& name) = 0;

    /// Writes every channel record in the form of communicate.json. On failure the file is intact.
    ///
    /// A file that doesn't parse is first copied to its name + ".bad", or else the save fails. The
    /// first save onto a file that was there at Lib_CoreCtrl_Init and was not read does the same,
    /// even if that has been corrected since.
    virtual bool ISaveCommConfig(const QString& path) = 0;

    /// Writes every camera and window record in the form of camera.json. Of the file that it
    /// replaces it keeps only "pool" and each camera's "auto_open". On failure the file is intact.
    /// One that doesn't parse or was not read is first copied, as in ISaveCommConfig.
    virtual bool ISaveCameraConfig(const QString& path) = 0;

    /// ICameraObject::ICommand5 on every camera. Always true.
    virtual bool ICamerasCommand5() = 0;

    /// ICameraObject::ICommand6 on every camera. Always true.
    virtual bool ICamerasCommand6() = 0;

    /// Starts acquisition: makes the windows, the image threads and the cameras, opens those with
    /// auto_open, and runs them in trigger mode 1 with rate 0. A second call adds another set of
    /// threads. Keep the engine alive until Lib_CoreCtrl_Free: the algorithms hold it.
    /// @return the number of windows and threads made.
    virtual int IInitialize(IDetectorEngine* engine) = 0;

    /// Deletes the cameras, the image threads and the windows, but not their records, and waits for
    /// Qt's global thread pool. Frames that are still queued wait for the next IInitialize.
    virtual void IUninitialize() = 0;

    /// Resumes the image threads. They may get new thread ids, and with those new algorithm objects
    /// or one another's (see IAlgorithm); the old ones stay until Lib_CoreCtrl_Free.
    virtual void IStartImageThreads() = 0;

    /// Lets each image thread finish its frame and stops it. The cameras go on queueing.
    virtual void IStopImageThreads() = 0;
};
