#pragma once

#include "graytable.h"
#include "windowconfig.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class CWqCameraImage;

/// A display window: one or two buffers, each of which holds a composite of a camera's frames,
/// stacked as bands from the top down. One buffer is ready to be shown while the other fills.
///
/// The library owns it and hands it to IGuiCallback::IUpdateImageWindow. The host may call the
/// operations that are defined in this header, from any thread; they need no link to the library.
class CImageWindow
{
public:
    /// The camera's name, "_" and the window's index.
    const QString& key() const { return m_strKey; }

    /// The last completed composite; with one buffer, the one being painted. Null for a window
    /// whose record gives no usable size.
    ///
    /// Nothing is copied, so the pixels change when that buffer is painted again: call copy() for a
    /// picture to keep. The image itself stays valid even after the window has gone.
    QImage readyImage() const
    {
        const int index = m_nReadyIndex;
        if (m_nBufferBytes == 0)
            return {};

        auto share = std::make_unique<QByteArray>(m_baStorage[index]);
        QImage view(
            m_pBuffers[index], m_config.buffer_w, m_config.buffer_h, bytesPerLine(), imageFormat(),
            [](void* held) { delete static_cast<QByteArray*>(held); }, share.get());
        if (!view.isNull())
            static_cast<void>(share.release());
        if (view.format() == QImage::Format_Indexed8)
            view.setColorTable(GrayTable());
        return view;
    }

    /// The highest frame number drawn since the camera last began to count afresh.
    unsigned int maxFrame() const { return m_nMaxFrame; }

    /// The file path of the last frame or processed image drawn.
    QString url() const
    {
        QMutexLocker lock(&m_mutex);
        return m_strUrl;
    }

    /// The newest frame as it came from the camera. Null unless the record says cache_origin.
    QImage originImage() const
    {
        QMutexLocker lock(&m_mutex);
        return m_imgOrigin;
    }

    /// The format of readyImage.
    QImage::Format imageFormat() const
    {
        switch (m_nBytesPerPixel) {
        case 1:
            return QImage::Format_Indexed8;
        case 2:
            return QImage::Format_RGB16;
        case 3:
            return QImage::Format_RGB888;
        default:
            return QImage::Format_ARGB32_Premultiplied;
        }
    }

    // The rest is the library's own, and is not exported. The image threads draw concurrently.

    explicit CImageWindow(const tagWINDOW_CONFIG& config);
    Q_DISABLE_COPY_MOVE(CImageWindow)

    static QString makeKey(const QString& camera, int index);

    /// Paints a frame into its band, after a bounded wait for earlier frames that other threads
    /// still hold. A frame older than the composite being filled is dropped.
    /// @return true when a composite was begun or completed.
    bool addFrame(QImage image, unsigned int frame, qint64 time, const QString& url);

    /// Draws an emShapeType over a frame's band.
    /// @return true when that changed the ready composite.
    bool drawShape(int type, const void* data, int size, CWqCameraImage* frame);

    /// Paints over a frame's band, and leaves image as it was painted: scaled and mirrored.
    /// @return false when the frame has no band.
    bool drawImage(QImage& image, unsigned int frame, const QString& url);

private:
    static constexpr int kMaxBuffers = 2;

    int bytesPerLine() const { return m_config.buffer_w * m_nBytesPerPixel; }
    int bandHeight() const { return m_config.buffer_h / m_config.images; }

    void allocateBuffers();
    QImage canvas(uchar* firstRow, int rows) const;
    QImage fitted(QImage image) const;

    // These are called with m_mutex held.
    bool beginsNewCount(quint32 frame, qint64 time) const;
    void waitForEarlierFrames(quint32 frame);
    bool enterComposite(quint32 frame, qint64 time);
    uchar* takeBand(quint32 frame);
    QImage bandOf(quint32 frame) const;
    bool swapBuffer();

    // Fixed at construction.
    tagWINDOW_CONFIG m_config; ///< Normalised; buffers is the number really allocated.
    QString m_strKey;
    qint32 m_nBytesPerPixel = 0;
    uchar* m_pBuffers[kMaxBuffers] = {};
    qint32 m_nBufferBytes = 0;

    // m_mutex guards these and the buffers' pixels. The atomic ones may be read without it.
    qint32 m_nWriteIndex = 0;
    std::atomic<qint32> m_nReadyIndex{0};
    mutable QMutex m_mutex;
    QMap<quint32, uchar*> m_mapFrameBand; ///< Where each frame that is still on show was drawn.
    QMap<uchar*, quint32> m_mapBandFrame;
    std::atomic<quint32> m_nMaxFrame{0};
    quint32 m_nFirstFrame = 0; ///< Of the composite being filled; 0 while that is empty.
    std::atomic<qint32> m_nFramesDrawn{0};
    QImage m_imgOrigin;
    qint64 m_nOriginTime = 0;
    QString m_strUrl;
    QWaitCondition m_frameDrawn;

    /// Owns what m_pBuffers points to, together with the ready images that the host holds.
    QByteArray m_baStorage[kMaxBuffers];

    qint64 m_nMaxFrameTime = 0; ///< When frame m_nMaxFrame was made. m_mutex guards it.
};
