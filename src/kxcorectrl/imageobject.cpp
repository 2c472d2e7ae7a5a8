#include "kxcorectrl/imageobject.h"

#include "kxbase/wqcameraimage.h"
#include "kxcorectrl/corectrl.h"
#include "kxcorectrl/globalcorectrl.h"
#include "libwq/platform.h"

#include <QFile>

namespace {

QByteArray bytesAt(const char* data, int len)
{
    // Given a negative length, QByteArray would read on to the next NUL.
    return data && len >= 0 ? QByteArray(data, len) : QByteArray();
}

void copyFileToFolder(const QString& path, const QString& folder)
{
    const int separator = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    QFile::copy(path, SystemPath(folder + path.mid(qMax(separator, 0))));
}

/// Qt crashes on an indexed image whose table has no entry for a pixel. Such an image is copied,
/// with grays for the missing entries.
QImage withFullColourTable(QImage image)
{
    const bool indexed = image.pixelFormat().colorModel() == QPixelFormat::Indexed;
    const int entries = indexed ? 1 << image.depth() : 0;
    QVector<QRgb> table = image.colorTable();
    if (table.size() >= entries)
        return image;

    for (int entry = table.size(); entry < entries; ++entry) {
        const int gray = entry * 255 / (entries - 1);
        table.append(qRgb(gray, gray, gray));
    }
    image.setColorTable(table);
    return image;
}

} // namespace

bool CImageObject::setCameraImage(CWqCameraImage* image)
{
    m_pCameraImage = image;
    return true;
}

QString CImageObject::cameraName() const
{
    return m_pCameraImage ? QString::fromUtf8(*m_pCameraImage->CameraName()) : QString();
}

// Reading the frame.

int CImageObject::IGetImageFormat()
{
    return m_pCameraImage ? m_pCameraImage->ImageFormat() : 0;
}

uchar* CImageObject::IGetImageData(int& width, int& height, int& bitsPerPixel, int& bytesPerLine)
{
    return m_pCameraImage ? m_pCameraImage->ImageData(width, height, bitsPerPixel, bytesPerLine)
                          : nullptr;
}

QImage CImageObject::IGetImage()
{
    return m_pCameraImage ? m_pCameraImage->ToQImage() : QImage();
}

int CImageObject::IGetCameraId()
{
    return m_pCameraImage ? m_pCameraImage->CameraId() : 0;
}

const QByteArray* CImageObject::IGetCameraName()
{
    return m_pCameraImage ? m_pCameraImage->CameraName() : nullptr;
}

int CImageObject::IGetAlgorithmId()
{
    return m_pCameraImage ? m_pCameraImage->AlgorithmId() : 0;
}

const QByteArray* CImageObject::IGetAlgorithmDll()
{
    return m_pCameraImage ? m_pCameraImage->AlgorithmDll() : nullptr;
}

unsigned int CImageObject::IGetImageId()
{
    return m_pCameraImage ? m_pCameraImage->ImageId() : 0;
}

int CImageObject::IGetFrameValue()
{
    return m_pCameraImage ? m_pCameraImage->FrameValue() : 0;
}

quint64 CImageObject::IGetMeterValue()
{
    return m_pCameraImage ? m_pCameraImage->MeterValue() : 0;
}

const char* CImageObject::IGetImagePath()
{
    return m_pCameraImage ? m_pCameraImage->ImagePath()->constData() : nullptr;
}

const QVariant* CImageObject::IGetUserData()
{
    return m_pCameraImage ? m_pCameraImage->UserData() : nullptr;
}

qint64 CImageObject::IGetCreateTime()
{
    return m_pCameraImage ? m_pCameraImage->CreateTime() : 0;
}

void CImageObject::ICopyImageFile(const QString& folder)
{
    const QString path = QString::fromUtf8(IGetImagePath());
    if (QFile::exists(path))
        copyFileToFolder(path, folder);
}

// Windows and values.

void CImageObject::IDrawShape(int type, const void* data, int size)
{
    if (m_pCameraImage && m_pCoreCtrl)
        m_pCoreCtrl->drawShape(type, data, size, m_pCameraImage);
}

void CImageObject::IShowImage(QImage& image, void* /*unused*/)
{
    if (!m_pCameraImage || !m_pCoreCtrl)
        return;
    if (image.isNull())
        image = m_pCameraImage->ToQImage();

    QImage shown = withFullColourTable(image);
    const qint64 asGiven = shown.cacheKey();
    m_pCoreCtrl->showProcessedImage(shown, m_pCameraImage);
    if (shown.cacheKey() != asGiven) // The window has scaled or mirrored it.
        image = shown;
}

void CImageObject::ISetAlgorithmResult(const QString& key, const QVariant& value)
{
    if (m_pCoreCtrl)
        m_pCoreCtrl->ISetAlgorithmResult(key, value);
}

void CImageObject::IAddAlgorithmResult(const QString& key, const QVariant& value)
{
    if (m_pCoreCtrl)
        m_pCoreCtrl->addAlgorithmResult(key, value);
}

IAlgorithmShared* CImageObject::IGetAlgorithmShared()
{
    return m_pCoreCtrl ? m_pCoreCtrl->algorithmShared() : nullptr;
}

// Talking to the camera, the channels and the host.

void CImageObject::ISetCameraParam(void* param)
{
    // A null name would address every camera; that of a camera called "" must stay merely empty.
    if (m_pCameraImage)
        CameraPool()->ISetCameraParam(m_pCameraImage->CameraName()->constData(), param);
}

void CImageObject::ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len)
{
    Communicate()->ISendFrame(request, data, len);
}

void CImageObject::INotifyGui(void* value)
{
    IGuiCallback* gui = GuiCallback();
    if (gui && m_pCameraImage)
        gui->IAlgorithmNotify(kAlgorithmMessageFlag, cameraName(), value);
}

void CImageObject::ISendNamedData(const char* name, int value, const char* data, int len)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->IAlgorithmNamedData(QString::fromUtf8(name), value, bytesAt(data, len));
}

void CImageObject::ISendCodedData(quint16 code, const char* data, int len)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->IAlgorithmData(kAlgorithmMessageFlag | code, cameraName(), bytesAt(data, len));
}

void CImageObject::ISendData(const char* data, int len)
{
    ISendCodedData(0, data, len);
}

void CImageObject::ISendMessageMap(const QVariantMap& map)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->IAlgorithmMessage(kAlgorithmMessageFlag, cameraName(), map);
}
