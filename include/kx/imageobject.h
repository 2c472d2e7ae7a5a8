#pragma once

#include "algorithmshared.h"
#include "commrequest.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>

/// The shapes of IImageObject::IDrawShape, and the data that each takes.
enum emShapeType : qint32 {
    emShapeRectangle = 1, ///< Four doubles in frame pixels: x, y, width, height.
    emShapeCircle = 3,    ///< Three doubles in frame pixels: left, top, diameter.
    emShapeEllipse = 4,   ///< Four doubles in frame pixels: x, y, width, height.
    emShapePolyline = 6,  ///< Two or more pairs of 32-bit x, y, in the window band's own pixels.
};

/// The frame that an algorithm is inspecting, and its way to the rest of the station.
///
/// Use it only inside IAlgorithm::IProcess, on that thread. Pointers into the frame are valid until
/// IProcess returns. What is sent to the host reaches its IGuiCallback before the call returns.
/// Where an operation takes data and len, a null pointer or a negative length is no data.
class IImageObject
{
public:
    virtual ~IImageObject() = default;

    /// The frame's emImageFormat.
    virtual int IGetImageFormat() = 0;

    /// The frame's pixels, which may be written. Rows are padded to a multiple of 4 bytes.
    ///
    /// Nothing is copied unless the host or the algorithm still holds a QImage of this frame; then
    /// the frame first takes a private copy. So a second call, made while one is held, ends the
    /// validity of the first call's pointer.
    virtual uchar* IGetImageData(int& width, int& height, int& bitsPerPixel, int& bytesPerLine) = 0;

    /// The id in the camera's record.
    virtual int IGetCameraId() = 0;

    /// The algorithm id in the camera's record.
    virtual int IGetAlgorithmId() = 0;

    /// The frame number.
    virtual unsigned int IGetImageId() = 0;

    /// The camera's ICameraObject::m_nFrameValue for this frame.
    virtual int IGetFrameValue() = 0;

    /// Hands the pointer to ICameraObject::ISetParam of the frame's camera.
    virtual void ISetCameraParam(void* param) = 0;

    /// Hands the pointer to IGuiCallback::IAlgorithmNotify.
    virtual void INotifyGui(void* value) = 0;

    /// As ICoreCtrl::ISendFrame.
    virtual void ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len) = 0;

    /// Reaches IGuiCallback::IAlgorithmNamedData. The name is UTF-8.
    virtual void ISendNamedData(const char* name, int value, const char* data, int len) = 0;

    /// Draws an emShapeType in red over this frame in its camera's window 0; size is in bytes.
    /// Frame pixels are stretched to the whole band, even where the frame fills only some of it.
    /// Nothing is drawn once a newer frame has taken the band.
    virtual void IDrawShape(int type, const void* data, int size) = 0;

    /// Reaches IGuiCallback::IAlgorithmData, with the code in the low 16 bits.
    virtual void ISendCodedData(quint16 code, const char* data, int len) = 0;

    /// As ISendCodedData with the code 0.
    virtual void ISendData(const char* data, int len) = 0;

    /// The controller's meter when a line-scan image was completed; 0 for a whole frame.
    virtual quint64 IGetMeterValue() = 0;

    /// The UTF-8 path of the frame's file, which exists only if the camera saves its frames.
    virtual const char* IGetImagePath() = 0;

    /// Posts a processed image to the host and paints it into the camera's window 1. Where there is
    /// none, or it reports no change, the image is painted over this frame in window 0, and may
    /// come back scaled or mirrored. A null image is first replaced by the frame.
    /// Entries missing from an indexed image's colour table are shown as grays.
    ///
    /// The host may keep the image, so don't show a view over memory that you will free, or over
    /// that of IGetImageData: show its copy().
    virtual void IShowImage(QImage& image, void* unused) = 0;

    /// The frame, sharing its pixels. It may be kept, and then keeps the camera's buffer too.
    virtual QImage IGetImage() = 0;

    /// The plug-in key in the camera's record, as UTF-8.
    virtual const QByteArray* IGetAlgorithmDll() = 0;

    /// As ICoreCtrl::ISetAlgorithmResult.
    virtual void ISetAlgorithmResult(const QString& key, const QVariant& value) = 0;

    /// Adds to a result atomically, or starts it, and sends all results to the host. Does nothing
    /// when the result exists and either it or the value is no number.
    virtual void IAddAlgorithmResult(const QString& key, const QVariant& value) = 0;

    /// Copies the frame's saved file into an existing folder, unless that holds a file of the name.
    /// Failure is not reported.
    virtual void ICopyImageFile(const QString& folder) = 0;

    /// The values that the host shares.
    virtual IAlgorithmShared* IGetAlgorithmShared() = 0;

    /// Reaches IGuiCallback::IAlgorithmMessage.
    virtual void ISendMessageMap(const QVariantMap& map) = 0;

    /// The camera's name, as UTF-8.
    virtual const QByteArray* IGetCameraName() = 0;

    /// What IGuiCallback::IGetVariantById answered when the frame was pushed.
    virtual const QVariant* IGetUserData() = 0;

    /// When the frame, or its first rows, arrived: milliseconds since the epoch.
    virtual qint64 IGetCreateTime() = 0;
};
