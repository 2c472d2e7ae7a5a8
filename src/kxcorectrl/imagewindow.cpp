#include <kx/imagewindow.h>

#include "kxbase/wqcameraimage.h"
#include "kxcorectrl/globalcorectrl.h"
#include "kxcorectrl/shape.h"

#include <QDeadlineTimer>
#include <QPainter>

#include <limits>
#include <new>

namespace {

constexpr int kMaxBitsPerPixel = 32;
constexpr int kMirrorHorizontally = 1;
constexpr int kMirrorVertically = 2;

/// How long a frame waits for its predecessors, for each configured image thread.
constexpr qint64 kWaitPerThreadMs = 25;

bool isPlainGray(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8 && image.colorTable() == GrayTable();
}

void paint(QImage& band, const QImage& image)
{
    QPainter painter(&band);
    if (isPlainGray(image)) {
        // The same bytes mean the same pixels, and Qt paints them several times faster.
        painter.drawImage(0, 0,
                          QImage(image.constBits(), image.width(), image.height(),
                                 image.bytesPerLine(), QImage::Format_Grayscale8));
    } else {
        painter.drawImage(0, 0, image);
    }
}

} // namespace

CImageWindow::CImageWindow(const tagWINDOW_CONFIG& config)
    : m_config(config), m_strKey(makeKey(config.device, config.index))
{
    m_config.buffers = qMin<int>(config.buffers, kMaxBuffers);
    m_config.images = qMax<int>(config.images, 1);
    m_config.bitsperpixel = qMin<int>(config.bitsperpixel, kMaxBitsPerPixel);
    m_nBytesPerPixel = (m_config.bitsperpixel + 7) / 8;
    allocateBuffers();
}

QString CImageWindow::makeKey(const QString& camera, int index)
{
    return camera + '_' + QString::number(index);
}

void CImageWindow::allocateBuffers()
{
    const int wanted = std::exchange(m_config.buffers, 0);
    if (m_nBytesPerPixel == 0 || m_config.buffer_w < 0 || m_config.buffer_h < 0)
        return;
    const qint64 maxPixels = std::numeric_limits<qint32>::max() / m_nBytesPerPixel;
    if (qint64{m_config.buffer_w} * qMax(m_config.buffer_h, 1) > maxPixels)
        return;

    const int bytes = bytesPerLine() * m_config.buffer_h;
    for (int index = 0; index < wanted; ++index) {
        try {
            m_baStorage[index].resize(bytes);
        } catch (const std::bad_alloc&) {
            return;
        }
        m_pBuffers[index] = reinterpret_cast<uchar*>(m_baStorage[index].data());
        canvas(m_pBuffers[index], m_config.buffer_h).fill(Qt::black);
        m_nBufferBytes = bytes;
        ++m_config.buffers;
    }
}

/// A view to paint on. It is null where there is no room for a pixel.
QImage CImageWindow::canvas(uchar* firstRow, int rows) const
{
    // Qt can't paint on Indexed8. Under the gray table, Grayscale8 is the same bytes.
    const QImage::Format format =
        imageFormat() == QImage::Format_Indexed8 ? QImage::Format_Grayscale8 : imageFormat();
    return {firstRow, m_config.buffer_w, rows, bytesPerLine(), format};
}

/// The image, no wider than the window and mirrored as the record says.
QImage CImageWindow::fitted(QImage image) const
{
    if (image.width() > m_config.buffer_w)
        image = image.scaledToWidth(m_config.buffer_w, Qt::FastTransformation);
    if (m_config.mirror != 0) {
        image = std::move(image).mirrored((m_config.mirror & kMirrorHorizontally) != 0,
                                          (m_config.mirror & kMirrorVertically) != 0);
    }
    return image;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a QImage is passed by its reference count
bool CImageWindow::addFrame(QImage image, unsigned int frame, qint64 time, const QString& url)
{
    if (m_config.buffers == 0 || frame == 0)
        return false;

    QImage shown = fitted(image);
    if (m_config.rgb_swapped && !isPlainGray(shown))
        shown = std::move(shown).rgbSwapped();

    QMutexLocker lock(&m_mutex);
    waitForEarlierFrames(frame);
    if (frame < m_nFirstFrame && !beginsNewCount(frame, time))
        return false;

    if (m_config.cache_origin && m_nOriginTime < time) {
        m_nOriginTime = time;
        m_imgOrigin = image.copy();
    }

    const bool begun = enterComposite(frame, time);
    QImage band = canvas(takeBand(frame), bandHeight());
    if (!band.isNull())
        paint(band, shown);
    const bool completed = m_nFramesDrawn == m_config.images && swapBuffer();

    m_strUrl = url;
    m_frameDrawn.wakeAll();
    return begun || completed;
}

/// Frame 1 doesn't tell of every new count: it may never be shown, or a last frame of the old count
/// may come after it. Within one count, though, no frame is younger than one with a higher number.
bool CImageWindow::beginsNewCount(quint32 frame, qint64 time) const
{
    return frame == 1 || (frame < m_nMaxFrame && time > m_nMaxFrameTime);
}

void CImageWindow::waitForEarlierFrames(quint32 frame)
{
    const int threads = g_pGlobalCoreCtrl.load()->m_nImageThreads;
    if (threads < 1)
        return;

    // The earlier frames may have been dropped, and then never come.
    const QDeadlineTimer deadline(threads * kWaitPerThreadMs);
    while (frame - 1 > m_nMaxFrame && m_frameDrawn.wait(&m_mutex, deadline)) {
    }
}

/// Counts the frame into its composite, giving up the one being filled if that is another.
/// @return true when the frame is the first drawn into it.
bool CImageWindow::enterComposite(quint32 frame, qint64 time)
{
    const bool newCount = beginsNewCount(frame, time);
    if (newCount || frame - m_nFirstFrame >= m_config.images)
        swapBuffer();

    const bool begun = m_nFramesDrawn == 0;
    if (begun)
        m_nFirstFrame = (frame - 1) / m_config.images * m_config.images + 1;
    if (newCount || frame > m_nMaxFrame) {
        m_nMaxFrame = frame;
        m_nMaxFrameTime = time;
    }
    ++m_nFramesDrawn;
    return begun;
}

/// Gives the frame its band in the write buffer, in place of the frame that had it.
uchar* CImageWindow::takeBand(quint32 frame)
{
    const size_t bandBytes = static_cast<size_t>(bandHeight()) * bytesPerLine();
    uchar* band = m_pBuffers[m_nWriteIndex] + (frame - m_nFirstFrame) * bandBytes;

    // After a restart the former frame's number may be in use again, for another band.
    const quint32 former = m_mapBandFrame.value(band);
    if (m_mapFrameBand.value(former) == band)
        m_mapFrameBand.remove(former);

    m_mapBandFrame.insert(band, frame);
    m_mapFrameBand.insert(frame, band);
    return band;
}

/// Null when the frame was never drawn, or a newer one has taken its band.
QImage CImageWindow::bandOf(quint32 frame) const
{
    uchar* band = m_mapFrameBand.value(frame);
    return band ? canvas(band, bandHeight()) : QImage();
}

/// Makes the composite being filled the ready one, unless it is empty.
bool CImageWindow::swapBuffer()
{
    if (m_nFramesDrawn == 0)
        return false;
    m_nReadyIndex = m_nWriteIndex;
    m_nWriteIndex = (m_nWriteIndex + 1) % m_config.buffers;
    m_nFirstFrame = 0;
    m_nFramesDrawn = 0;
    return true;
}

bool CImageWindow::drawShape(int type, const void* data, int size, CWqCameraImage* frame)
{
    if (!frame || !data || size < 0)
        return false;

    QMutexLocker lock(&m_mutex);
    QImage band = bandOf(frame->ImageId());
    if (band.isNull() || !PaintShape(band, {frame->Width(), frame->Height()}, type, data, size))
        return false;

    const uchar* ready = m_pBuffers[m_nReadyIndex];
    const std::less<> isBefore;
    return !isBefore(band.constBits(), ready) && isBefore(band.constBits(), ready + m_nBufferBytes);
}

bool CImageWindow::drawImage(QImage& image, unsigned int frame, const QString& url)
{
    if (m_nBufferBytes == 0)
        return false;
    QImage shown = fitted(image);

    QMutexLocker lock(&m_mutex);
    QImage band = bandOf(frame);
    if (band.isNull())
        return false;
    paint(band, shown);
    m_strUrl = url;
    image.swap(shown);
    return true;
}
