// A camera that pictures the next part at every trigger. Type 120 is an area camera, which lends
// the library its buffer; type 121 is a line-scan camera, which delivers a few rows at a time.

#include "../parts.h"
#include "basiccamera.h"

#include <QPainter>
#include <QThreadPool>

#include <cstring>

namespace {

constexpr int kLineScanType = 121;
constexpr int kRowsPerPush = 10;

thread_local bool t_isAcquisitionThread = false;

/// A gray plate with two holes, lit from behind, and its defects.
QImage picture(unsigned part, QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(size.width(), size.height());

    QLinearGradient sheen(0, 0, 1, 1);
    sheen.setStops(
        {{0, QColor(160, 160, 160)}, {0.4, QColor(205, 205, 205)}, {1, QColor(150, 150, 150)}});
    painter.setBrush(sheen);
    painter.drawRoundedRect(QRectF(0.02, 0.07, 0.96, 0.86), 0.02, 0.08);

    painter.setBrush(Qt::white);
    for (const double x : {0.07, 0.93})
        painter.drawEllipse(QPointF(x, 0.5), 0.025, 0.1);

    painter.setBrush(QColor(45, 45, 45));
    for (const QRectF& spot : PlantedDefects(part))
        painter.drawEllipse(spot);
    return image;
}

class Camera : public BasicCamera
{
public:
    Camera(tagCAMERA_CONFIG* config, IPoolCallback* pool) : BasicCamera(config, pool)
    {
        m_acquisition.setMaxThreadCount(1);
    }

    int IOpen() override
    {
        m_size = QSize(m_pConfig->width, m_pConfig->height);
        m_isLineScan = m_pConfig->type == kLineScanType;
        m_isOpen = !m_size.isEmpty();
        return m_isOpen ? 1 : 0;
    }

    void IClose() override
    {
        IPause();
        m_isOpen = false;
    }

    int IRun() override
    {
        if (!m_isOpen)
            return 0;
        m_nRunState = emDeviceStateRunning;
        return 1;
    }

    void IPause() override
    {
        m_nRunState = emDeviceStatePaused;
        // At the frame limit this is called from inside our own push, which can't wait for itself.
        if (!t_isAcquisitionThread)
            m_acquisition.waitForDone();
    }

    QStringList IGetDeviceList() override { return {"Simulated camera"}; }
    void ISoftTrigger(int /*direction*/) override { ITimerTrigger(); }
    void ITimerTrigger() override
    {
        m_acquisition.start([this] { acquire(); });
    }

private:
    void acquire()
    {
        t_isAcquisitionThread = true;
        if (m_nRunState != emDeviceStateRunning)
            return;

        const QImage image = picture(++m_part, m_size);
        m_nWidth = image.width();
        if (m_isLineScan)
            pushRows(image);
        else
            pushFrame(image);
    }

    void pushFrame(const QImage& image)
    {
        // A QImage's rows are padded to 4 bytes, as those of a whole frame must be.
        m_pData = new uchar[image.sizeInBytes()];
        m_pfnCleanup = [](void* data) { delete[] static_cast<uchar*>(data); };
        std::memcpy(m_pData, image.constBits(), image.sizeInBytes());
        m_nHeight = image.height();
        m_nFrameId = m_part;

        // The dependents go first: once pushed, the buffer may be given back at any moment.
        for (ICameraObject* dependent : qAsConst(m_listDependents))
            dependent->IReserved12();
        if (m_pool->IPushCameraData2(this) != 1)
            m_pfnCleanup(m_pData);
    }

    void pushRows(const QImage& image)
    {
        // These rows, though, lie back to back.
        std::vector<uchar> rows(static_cast<size_t>(kRowsPerPush) * m_nWidth);
        m_pData = rows.data();
        for (int top = 0; top < image.height(); top += kRowsPerPush) {
            m_nHeight = qMin(kRowsPerPush, image.height() - top);
            for (int row = 0; row < m_nHeight; ++row)
                std::memcpy(m_pData + row * m_nWidth, image.constScanLine(top + row), m_nWidth);
            m_nFrameId = m_part; // Anew for each push: every one that is dropped decrements it.
            m_pool->IPushCameraData(this);
        }
    }

    // Copies from the record, which the acquisition thread must not read.
    QSize m_size;
    bool m_isLineScan = false;

    unsigned m_part = 0; ///< Counts the pictures taken, on the acquisition thread.
    bool m_isOpen = false;
    QThreadPool m_acquisition;
};

} // namespace

KX_EXPORT ICameraObject* Camera_Create(tagCAMERA_CONFIG* config, IPoolCallback* pool)
{
    return new Camera(config, pool);
}

KX_EXPORT void Camera_Delete(ICameraObject* camera)
{
    delete static_cast<Camera*>(camera);
}
