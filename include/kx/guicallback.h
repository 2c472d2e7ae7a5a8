#pragma once

#include "windowconfig.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class CImageWindow;

/// Set in the first integer of every notice, message and block of data from an algorithm.
constexpr int kAlgorithmMessageFlag = 0x10000;

/// How the library reaches the host. The host implements it and keeps it alive until
/// Lib_CoreCtrl_Free has returned.
///
/// Calls come on the threads named below, several at once, from inside Lib_CoreCtrl_Init until
/// Lib_CoreCtrl_Free returns. Each holds up its thread, so be brief, and don't throw. Never wait
/// for a thread that may be stopping the library, for that thread is waiting for this one. Data
/// pointers are valid during the call only.
///
/// A call on the communication thread should not run the event loop, as a message box does. The
/// library survives it, but the channels' steps go on while reading doesn't: a serial reply may
/// reach the wrong request, bytes that arrive just before a close may be lost, and a serial channel
/// that is closed and opened meanwhile may stay closed.
class IGuiCallback
{
public:
    virtual ~IGuiCallback() = default;

    /// Never called.
    virtual void IReserved1() {}

    /// The window has something new to show (see imagewindow.h). Image threads.
    ///
    /// The pointer is valid during the call, and after it until the window is removed or
    /// ICoreCtrl::IUninitialize runs.
    virtual void IUpdateImageWindow(CImageWindow* window) = 0;

    /// Every frame, and every image that an algorithm shows. Image threads.
    ///
    /// The keys are "camera" (QByteArray, UTF-8), "frame" (uint) and "image" (QImage). The image
    /// may be kept; it shares the frame's pixels, and so holds on to the camera's buffer. That is
    /// why an algorithm must not show a view over memory that it frees.
    virtual void INewCameraImage(const QVariantMap& message) = 0;

    /// A window was made; the key addresses its images. On the host's thread that caused it.
    /// The record is the library's, valid until ICoreCtrl::IRemoveWindowConfig removes it.
    virtual void IAddImageWindow(const tagWINDOW_CONFIG* config, const QString& key) = 0;

    /// IImageObject::INotifyGui. Image threads.
    virtual void IAlgorithmNotify(int flag, const QString& camera, void* value) = 0;

    /// A controller's trigger count has fallen to 0; always true. Communication thread.
    virtual void ITriggerSignal(bool triggered) = 0;

    /// IImageObject::ISendNamedData. Image threads.
    virtual void IAlgorithmNamedData(const QString& name, int value, const QByteArray& data) = 0;

    /// IImageObject::ISendData and ISendCodedData. Image threads.
    virtual void IAlgorithmData(int code, const QString& camera, const QByteArray& data) = 0;

    /// Never called.
    virtual void ICommEvent(uint event, void* data, uint length) = 0;

    /// The 16 data bytes of every meter reply, and of the trigger reply behind an ITriggerSignal.
    /// Communication thread.
    virtual void IPacketReceived(const char* channel, uint command, const uchar* data,
                                 uint length) = 0;

    /// All results, after each change; numbers are doubles. On the thread that made the change, so
    /// two snapshots may arrive in either order.
    virtual void IUpdateAlgorithmResult(const QVariantMap& results) = 0;

    /// IImageObject::ISendMessageMap, or a crashed algorithm's "ui_error". Image threads.
    virtual void IAlgorithmMessage(int flag, const QString& camera, const QVariantMap& map) = 0;

    /// The user data to attach to a frame of the camera with that id. Asked for every push, on the
    /// camera's acquisition thread. Operate no camera from here: the thread that is closing this
    /// one may be waiting for the push to return.
    virtual QVariant IGetVariantById(int cameraId) = 0;

    /// The 32 digital inputs have changed. IO thread.
    virtual void IIoInputChanged(uint oldInputs, uint newInputs) = 0;

    /// Bytes from a TCP peer, cut as they arrived, with the command 0; or the 16 data bytes of a
    /// serial packet that answers no request. Communication thread.
    virtual void IDataReceived(const char* channel, uint command, const uchar* data,
                               uint length) = 0;

    /// The value whose low 16 bits go into a serial heartbeat. Communication thread.
    virtual int IGetHeartbeatValue() = 0;
};
