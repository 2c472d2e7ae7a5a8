#pragma once

/// @file
/// The camera plug-in contract. The plug-in for a device type is the library "kxCam_<decade>d" in
/// the plug-in directory: "kxCam_140d" for the types 140 to 149. It is never unloaded.

#include "abi.h"
#include "cameraconfig.h"
#include "poolcallback.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <atomic>

/// Appends the item unless the list holds it already.
template <typename T>
void AppendUnique(QList<T>& list, const T& item)
{
    if (!list.contains(item))
        list.append(item);
}

/// One camera, made by a plug-in.
///
/// The library calls the operations one at a time, on the host's threads unless an operation says
/// otherwise. The one exception is the IPause at the frame limit, which may overlap any other call.
/// No operation may throw.
///
/// Nor may any, IClose included, wait for a lent buffer to come back. The image thread that holds
/// it may be in IImageObject::ISetCameraParam, waiting for that very operation to end.
class ICameraObject
{
public:
    /// Never called.
    virtual void IReserved0() {}

    /// @return 1 when the device is open.
    virtual int IOpen() = 0;

    /// Stops acquisition and releases the device; no push may follow. It may join the acquisition
    /// thread. Also called on a camera that was never opened, and more than once.
    virtual void IClose() = 0;

    /// Starts acquisition. Also called on a camera that runs already, or that is not open.
    /// @return 1 when the camera is running.
    virtual int IRun() = 0;

    /// Suspends acquisition.
    ///
    /// At the frame limit it is called from inside the camera's own push, on the pushing thread.
    /// That call must not join the thread, nor wait for a lock that another operation holds while
    /// it joins. Called from any other thread it may join, and once it has returned the camera must
    /// leave its source, m_listDependents and the cameras in it alone until the next IRun: to
    /// change a link, the library pauses both ends and then runs them again.
    virtual void IPause() = 0;

    /// What ICoreCtrl::ICamerasCommand5 means is agreed between the host and the plug-in.
    virtual void ICommand5() = 0;

    /// Likewise for ICoreCtrl::ICamerasCommand6.
    virtual void ICommand6() = 0;

    /// The devices that the plug-in can reach. Also asked of a temporary object, never opened,
    /// whose record has nothing but the type set. That object is made, asked and deleted while
    /// other threads may be making, driving and deleting the plug-in's other cameras.
    virtual QStringList IGetDeviceList() = 0;

    /// The host asks for a frame. Never called on a camera that has a source.
    virtual void ISoftTrigger(int direction) = 0;

    /// ICoreCtrl::ICommandListedCameras. Never called on a camera that has a source.
    virtual void ICommand9() = 0;

    /// The software trigger (modes 2 and 3) asks for a frame, on the trigger thread. Never called
    /// on a camera that has a source.
    virtual void ITimerTrigger() = 0;

    /// Receives a pointer from the host or, on an image thread, from an algorithm; its meaning is
    /// agreed with them. Null says that the record was updated: read exposure and gain again.
    virtual void ISetParam(void* param) = 0;

    /// Never called.
    virtual void IReserved12() {}

    /// Receives the pointer of ICoreCtrl::ISetVirtualCameraParam. Types 100 to 109 only.
    virtual void ISetVirtualParam(void* value) = 0;

    /// Tested after every push; the camera is paused when it holds.
    bool IsFrameLimitReached() const
    {
        return m_nRunState == emDeviceStateRunning && m_nFrameId >= m_nFixedFrames;
    }

    ICameraObject* GetSourceCamera() const { return m_pSourceCamera; }
    void SetSourceCamera(ICameraObject* source) { m_pSourceCamera = source; }
    void AddDependentCamera(ICameraObject* camera) { AppendUnique(m_listDependents, camera); }
    void SetFixedFrames(quint32 frames) { m_nFixedFrames = frames; }
    void SetTriggerMode(int mode) { m_nTriggerMode = mode; }

    /// The record given to Camera_Create; store it here. It is the library's, and lives as long as
    /// this object. The host can change it between two operations, so read it inside them and give
    /// the acquisition thread copies. The IPause at the frame limit is no safe place to read it,
    /// and because of that pause its state may change at any time: go by m_nRunState instead.
    tagCAMERA_CONFIG* m_pConfig = nullptr;

    qint32 m_nReserved1 = 0;    ///< The plug-in's own.
    qint32 m_nWidth = 0;        ///< Pixels per row in m_pData.
    qint32 m_nHeight = 0;       ///< Rows in m_pData.
    qint32 m_nReserved2 = 0;    ///< The plug-in's own.
    qint32 m_nBitsPerPixel = 0; ///< Of m_pData, 1 to 64; gives a line-scan push's row length.
    qint32 m_nFormat = 0;       ///< The emImageFormat of m_pData.

    /// The frame limit. The library sets it to the trigger rate, which is 0 after start-up.
    std::atomic<quint32> m_nFixedFrames{0};

    quint32 m_nFrameId = 0;   ///< The frame number. Count from 1: no window shows a frame 0.
    qint32 m_nFrameValue = 0; ///< Carried to IImageObject::IGetFrameValue.

    /// The plug-in's own state. The frame limit applies only while it is emDeviceStateRunning.
    /// Where the pause at that limit overlaps an IRun, this tells the library which of them won.
    std::atomic<qint32> m_nRunState{0};

    /// Set by the library. 1: the host triggers. 2 and 3: the software trigger does.
    std::atomic<qint32> m_nTriggerMode{0};

    uchar* m_pData = nullptr; ///< The pixels to push.

    /// The UTF-8 path of the frame's file. Each push sets it, saved or not, except for type 100,
    /// where it is the plug-in's to set.
    QByteArray m_baFileName;

    qint64 m_nReserved3 = 0; ///< The plug-in's own.

    /// When set, a whole frame is not copied; this is called with its m_pData to give it back.
    void (*m_pfnCleanup)(void* data) = nullptr;

    /// Set by the library, never while this camera runs: the camera from which this virtual camera
    /// takes its frames, or null.
    ICameraObject* m_pSourceCamera = nullptr;

    /// Set by the library, never while this camera runs: the virtual cameras that it is the source
    /// of. Passing frames on to them is up to the plug-ins.
    QList<ICameraObject*> m_listDependents;

protected:
    /// Not virtual: only Camera_Delete destroys a camera, and it knows the real type.
    ~ICameraObject() = default;
};

/// The export "Camera_Create". Null means failure.
using pfnCameraCreate = ICameraObject* (*)(tagCAMERA_CONFIG* config, IPoolCallback* pool);

/// The export "Camera_Delete".
using pfnCameraDelete = void (*)(ICameraObject* camera);

QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Winvalid-offsetof")
QT_WARNING_DISABLE_CLANG("-Winvalid-offsetof")
static_assert(sizeof(ICameraObject) == 112);
KX_ASSERT_OFFSET(ICameraObject, m_pConfig, 8);
KX_ASSERT_OFFSET(ICameraObject, m_nWidth, 20);
KX_ASSERT_OFFSET(ICameraObject, m_nHeight, 24);
KX_ASSERT_OFFSET(ICameraObject, m_nBitsPerPixel, 32);
KX_ASSERT_OFFSET(ICameraObject, m_nFormat, 36);
KX_ASSERT_OFFSET(ICameraObject, m_nFixedFrames, 40);
KX_ASSERT_OFFSET(ICameraObject, m_nFrameId, 44);
KX_ASSERT_OFFSET(ICameraObject, m_nFrameValue, 48);
KX_ASSERT_OFFSET(ICameraObject, m_nRunState, 52);
KX_ASSERT_OFFSET(ICameraObject, m_nTriggerMode, 56);
KX_ASSERT_OFFSET(ICameraObject, m_pData, 64);
KX_ASSERT_OFFSET(ICameraObject, m_baFileName, 72);
KX_ASSERT_OFFSET(ICameraObject, m_pfnCleanup, 88);
KX_ASSERT_OFFSET(ICameraObject, m_pSourceCamera, 96);
KX_ASSERT_OFFSET(ICameraObject, m_listDependents, 104);
QT_WARNING_POP
