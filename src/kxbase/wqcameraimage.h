#pragma once

#include <kx/cameraobject.h>

#include <QByteArray>
#include <QImage>
#include <QVariant>

#include <memory>

/// One camera image and what is known about it, on its way from the camera to an algorithm.
///
/// It has no lock: the camera's thread fills it, the queue hands it over, and from then on one
/// image thread uses it. The QImages that it gives out share its pixels and may outlive it.
class CWqCameraImage
{
public:
    /// The results of AppendLines.
    enum AppendResult {
        kAppendFailed = -1,
        kRowsMissing = 0,
        kImageFull = 1,
    };

    CWqCameraImage();
    Q_DISABLE_COPY_MOVE(CWqCameraImage)

    /// Copies the camera's current rows, which lie back to back, below those already here. The
    /// first push sizes and describes the image; surplus rows are dropped. A failure leaves no
    /// image.
    int AppendLines(const ICameraObject* camera);

    /// Makes the image from the camera's whole frame, whose rows are padded to 4 bytes: over the
    /// camera's own buffer if it has a cleanup function, else as a copy. A failure leaves the
    /// buffer the camera's, and its cleanup function uncalled.
    bool SetFrame(const ICameraObject* camera);

    /// The same two, for a caller whose camera's record may be changing: they read only this copy.
    int AppendLines(const ICameraObject& camera, const tagCAMERA_CONFIG& config);
    bool SetFrame(const ICameraObject& camera, const tagCAMERA_CONFIG& config);

    void SetMeterValue(quint64 value) { m_nMeterValue = value; }
    void SetUserData(const QVariant& data) { m_varUserData = data; }

    /// A shallow copy of the image, with the gray table if it has 8 bits. Null without an image.
    QImage ToQImage();

    /// A deep copy, in which an 8-bit image has become RGB32.
    QImage ToRGB32(int unusedWidth, int unusedHeight);

    /// The writable pixels and their geometry; null, with the outputs untouched, without an image.
    /// While a copy of the image exists elsewhere, the pixels are duplicated first.
    uchar* ImageData(int& width, int& height, int& bitsPerPixel, int& bytesPerLine);

    /// Writes the image to ImagePath as a BMP.
    bool SaveBmp();

    /// The bytes in each row of a line-scan push; 0 for a width or a depth that no camera has.
    static int PushedRowLength(const ICameraObject& camera);

    /// How the bytes of an emImageFormat are labelled; Format_Invalid for an unknown one.
    static QImage::Format ToQImageFormat(int format);

    /// The emImageFormat of an image, or 0.
    static int FromQImageFormat(const QImage& image);

    /// The emImageFormat of a name in camera.json, or 0. "RGB48" is not among the names.
    static int FormatFromName(const QString& name);

    const QByteArray* CameraName() const { return &m_baCameraName; }
    int CameraId() const { return m_nCameraId; }
    int AlgorithmId() const { return m_nAlgorithmId; }
    int ImageFormat() const { return m_nImageFormat; }
    const QByteArray* ImagePath() const { return &m_baImagePath; }
    quint32 ImageId() const { return m_nImageId; }
    int FrameValue() const { return m_nFrameValue; }
    quint64 MeterValue() const { return m_nMeterValue; }
    qint64 CreateTime() const { return m_nCreateTime; }
    const QByteArray* AlgorithmDll() const { return &m_baAlgorithmDll; }
    const QVariant* UserData() const { return &m_varUserData; }
    int Width() const { return m_pImage ? m_pImage->width() : 0; }
    int Height() const { return m_pImage ? m_pImage->height() : 0; }

private:
    bool adopt(QImage image, const ICameraObject& camera, const tagCAMERA_CONFIG& config);
    void FillInfo(const ICameraObject& camera, const tagCAMERA_CONFIG& config);
    int failAppend();

    std::unique_ptr<QImage> m_pImage; ///< Null until filled, and never a null image.
    qint32 m_nRows = 0;               ///< The rows of a line-scan image filled so far.
    QByteArray m_baCameraName;
    qint32 m_nCameraId = 0;
    qint32 m_nAlgorithmId = 0;
    qint32 m_nImageFormat = emImageFormatNone;
    QByteArray m_baImagePath;
    quint32 m_nImageId = 0;
    qint32 m_nFrameValue = 0;
    quint64 m_nMeterValue = 0;
    qint64 m_nCreateTime = 0; ///< Milliseconds since the epoch.
    QByteArray m_baAlgorithmDll;
    QVariant m_varUserData;
};
