#include "kxbase/wqcameraimage.h"

#include "kxbase/nametables.h"
#include "kxbase/recycledimage.h"
#include "libwq/platform.h"

#include <kx/graytable.h>

#include <QDateTime>

#include <climits>
#include <cstring>

namespace {

constexpr int kMaxBitsPerPixel = 64;

bool holdsPixels(const ICameraObject& camera)
{
    return camera.m_pData && camera.m_nWidth > 0 && camera.m_nHeight > 0
           && CWqCameraImage::ToQImageFormat(camera.m_nFormat) != QImage::Format_Invalid;
}

/// Copies rows between buffers of any two row lengths. A longer row is cut, and what a shorter one
/// leaves is zeroed.
void copyRows(uchar* target, size_t targetLength, const uchar* source, size_t sourceLength,
              int rows)
{
    if (targetLength == sourceLength) {
        std::memcpy(target, source, rows * sourceLength);
        return;
    }
    const size_t length = qMin(targetLength, sourceLength);
    for (int row = 0; row < rows; ++row, target += targetLength, source += sourceLength) {
        std::memcpy(target, source, length);
        std::memset(target + length, 0, targetLength - length);
    }
}

QImage copyOf(const QImage& view)
{
    QImage copy = RecycledImage(view.width(), view.height(), view.format());
    if (!copy.isNull())
        std::memcpy(copy.bits(), view.constBits(), view.sizeInBytes());
    return copy;
}

} // namespace

CWqCameraImage::CWqCameraImage() : m_nCreateTime(QDateTime::currentMSecsSinceEpoch()) {}

int CWqCameraImage::AppendLines(const ICameraObject* camera)
{
    return camera && camera->m_pConfig ? AppendLines(*camera, *camera->m_pConfig) : failAppend();
}

int CWqCameraImage::AppendLines(const ICameraObject& camera, const tagCAMERA_CONFIG& config)
{
    const int rowLength = PushedRowLength(camera);
    if (!holdsPixels(camera) || rowLength == 0)
        return failAppend();

    if (!m_pImage) {
        const int height = config.height > 0 ? config.height : camera.m_nHeight;
        const QImage::Format format = ToQImageFormat(camera.m_nFormat);
        if (!adopt(RecycledImage(camera.m_nWidth, height, format), camera, config))
            return failAppend();
    }

    const int rows = qMin(m_pImage->height() - m_nRows, camera.m_nHeight);
    const size_t bytesPerLine = m_pImage->bytesPerLine();
    copyRows(m_pImage->bits() + m_nRows * bytesPerLine, bytesPerLine, camera.m_pData, rowLength,
             rows);
    m_nRows += rows;
    return m_nRows == m_pImage->height() ? kImageFull : kRowsMissing;
}

int CWqCameraImage::failAppend()
{
    m_pImage.reset();
    m_nRows = 0;
    return kAppendFailed;
}

bool CWqCameraImage::SetFrame(const ICameraObject* camera)
{
    return camera && camera->m_pConfig && SetFrame(*camera, *camera->m_pConfig);
}

bool CWqCameraImage::SetFrame(const ICameraObject& camera, const tagCAMERA_CONFIG& config)
{
    if (!holdsPixels(camera))
        return false;

    // A QImage that rejects the geometry is null, and never calls the cleanup function.
    QImage view(camera.m_pData, camera.m_nWidth, camera.m_nHeight, ToQImageFormat(camera.m_nFormat),
                camera.m_pfnCleanup, camera.m_pData);
    if (!camera.m_pfnCleanup)
        return adopt(copyOf(view), camera, config);

    view.setText(QStringLiteral("bool_func"), QStringLiteral("func_true"));
    return adopt(std::move(view), camera, config);
}

bool CWqCameraImage::adopt(QImage image, const ICameraObject& camera,
                           const tagCAMERA_CONFIG& config)
{
    if (image.isNull())
        return false;
    m_pImage = std::make_unique<QImage>(std::move(image));
    FillInfo(camera, config);
    return true;
}

void CWqCameraImage::FillInfo(const ICameraObject& camera, const tagCAMERA_CONFIG& config)
{
    m_nImageId = camera.m_nFrameId;
    m_nFrameValue = camera.m_nFrameValue;
    m_baCameraName = config.name.toUtf8();
    m_nCameraId = config.id;
    m_nAlgorithmId = config.algorithm;
    m_baAlgorithmDll = config.algorithm_dll.toUtf8();
    m_baImagePath = SystemPath(camera.m_baFileName);
    m_nImageFormat = camera.m_nFormat;
}

QImage CWqCameraImage::ToQImage()
{
    if (!m_pImage)
        return {};
    // The table goes onto our own image: setting it on a shared copy would duplicate the pixels.
    if (m_pImage->format() == QImage::Format_Indexed8 && m_pImage->colorCount() == 0)
        m_pImage->setColorTable(GrayTable());
    return *m_pImage;
}

QImage CWqCameraImage::ToRGB32(int /*unusedWidth*/, int /*unusedHeight*/)
{
    const QImage image = ToQImage();
    return image.format() == QImage::Format_Indexed8 ? image.convertToFormat(QImage::Format_RGB32)
                                                     : image.copy();
}

uchar* CWqCameraImage::ImageData(int& width, int& height, int& bitsPerPixel, int& bytesPerLine)
{
    if (!m_pImage)
        return nullptr;
    width = m_pImage->width();
    height = m_pImage->height();
    bitsPerPixel = m_pImage->depth();
    bytesPerLine = m_pImage->bytesPerLine();
    return m_pImage->bits();
}

bool CWqCameraImage::SaveBmp()
{
    return ToQImage().save(QString::fromUtf8(m_baImagePath), "BMP");
}

int CWqCameraImage::PushedRowLength(const ICameraObject& camera)
{
    const int bits = camera.m_nBitsPerPixel;
    if (camera.m_nWidth <= 0 || bits <= 0 || bits > kMaxBitsPerPixel)
        return 0;
    const qint64 length = qint64{camera.m_nWidth} * ((bits + 7) / 8);
    return length <= INT_MAX ? static_cast<int>(length) : 0;
}

QImage::Format CWqCameraImage::ToQImageFormat(int format)
{
    switch (format) {
    case emImageFormatGray8:
        return QImage::Format_Indexed8;
    case emImageFormatRgb24:
    case emImageFormatBgr24:
        return QImage::Format_RGB888;
    case emImageFormatRgb32:
    case emImageFormatBgr32:
        return QImage::Format_RGB32;
    case emImageFormatGray16:
        return QImage::Format_RGB555;
    case emImageFormatRgb48:
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Invalid;
    }
}

int CWqCameraImage::FromQImageFormat(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Indexed8:
        return emImageFormatGray8;
    case QImage::Format_RGB888:
        return emImageFormatRgb24;
    case QImage::Format_RGB32:
        return emImageFormatRgb32;
    case QImage::Format_RGB16:
        return emImageFormatGray16;
    default:
        return emImageFormatNone;
    }
}

int CWqCameraImage::FormatFromName(const QString& name)
{
    const emImageFormat format = s_mapImageFormat.key(name, emImageFormatNone);
    return format == emImageFormatRgb48 ? emImageFormatNone : format;
}
