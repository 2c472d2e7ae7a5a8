#include "kxcamera/framesaving.h"

#include "kxbase/wqcameraimage.h"
#include "libwq/platform.h"

#include <kx/graytable.h>

#include <QDateTime>
#include <QLocale>
#include <QStringBuilder>

namespace {

constexpr int kMsPerSecond = 1000;

QString withoutReservedCharacters(QString name)
{
    for (const char reserved : {'\\', '/', '*', '?', '<', '>', '|', ':'})
        name.remove(QLatin1Char(reserved));
    return name;
}

/// Finding the local time costs more than all the rest of a push, so each thread does it once a
/// second. The cache has no destructor, which would tie the plug-ins' threads to this library.
QLatin1String localTimeText(qint64 second)
{
    thread_local qint64 cachedSecond = -1;
    thread_local char text[sizeof "yyyy_MM_dd_hh_mm_ss"] = {};
    if (second != cachedSecond) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(second);
        // The system's locale may have digits of its own.
        const QString formatted = QLocale::c().toString(time, "yyyy_MM_dd_hh_mm_ss");
        qstrncpy(text, formatted.toLatin1().constData(), sizeof text);
        cachedSecond = second;
    }
    return QLatin1String(text);
}

QImage frameImage(const ICameraObject& camera, emRowLayout layout)
{
    const QImage::Format format = FrameFormatToQImage(camera.m_nFormat);
    if (layout == emRowsPadded)
        return {camera.m_pData, camera.m_nWidth, camera.m_nHeight, format};

    const int rowLength = CWqCameraImage::PushedRowLength(camera);
    if (rowLength == 0) // QImage would take that to mean padded rows.
        return {};
    // Qt's BMP writer reads padded rows whatever the image says, so it gets a copy that has them.
    return QImage(camera.m_pData, camera.m_nWidth, camera.m_nHeight, rowLength, format).copy();
}

} // namespace

QString MakeImageFileName(uint frameId, const tagCAMERA_CONFIG* config)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString milliseconds = QString::number(now % kMsPerSecond).rightJustified(3, '0');
    return config->folder % withoutReservedCharacters(config->name) % '_'
           % localTimeText(now / kMsPerSecond) % '_' % milliseconds % '_' % QString::number(frameId)
           % config->save_img_suffix;
}

QImage::Format FrameFormatToQImage(int format)
{
    return format == emImageFormatGray16 ? QImage::Format_RGB16
                                         : CWqCameraImage::ToQImageFormat(format);
}

bool SaveCameraImage(ICameraObject* camera, const tagCAMERA_CONFIG& config, emRowLayout layout)
{
    if (config.type == emDeviceVirtualCamera)
        return false;
    camera->m_baFileName = SystemPath(MakeImageFileName(camera->m_nFrameId, &config).toUtf8());
    if (config.save != 1)
        return false;

    QImage image = frameImage(*camera, layout);
    if (image.format() == QImage::Format_Indexed8)
        image.setColorTable(GrayTable());
    // Swapping in place would change the camera's buffer, which is yet to be queued.
    const QImage saved = config.savefile_rgb_swapped ? image.rgbSwapped() : image;
    return saved.save(QString::fromUtf8(camera->m_baFileName));
}
