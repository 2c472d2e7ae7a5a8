// The way of a frame through the pool: pushed on a plug-in's thread, popped on an image thread.

#include "kxcamera/camerapool.h"

#include "kxbase/logging.h"
#include "kxbase/wqcameraimage.h"
#include "kxcamera/framesaving.h"
#include "kxcamera/globalcamera.h"

namespace {

/// The windows wait for a missing frame number, so a dropped frame must leave no gap.
void giveFrameNumberBack(ICameraObject* camera)
{
    if (camera && camera->m_nFrameId > 0)
        --camera->m_nFrameId;
}

} // namespace

int CCameraPool::IPushCameraData(ICameraObject* camera)
{
    if (warnIfQueueFull()) {
        giveFrameNumberBack(camera);
        return 0;
    }
    const std::optional<tagCAMERA_CONFIG> config = admitFrame(camera);
    if (!config)
        return 0;
    SaveCameraImage(camera, *config, emRowsBackToBack);

    if (const auto userData = askUserData(config->id, "CCameraPool::IPushCameraData")) {
        appendRows(*camera, *config, *userData);
        enforceFrameLimit(camera);
    }
    return 0;
}

int CCameraPool::IPushCameraData2(ICameraObject* camera)
{
    warnIfQueueFull();
    const std::optional<tagCAMERA_CONFIG> config = admitFrame(camera);
    if (!config)
        return 0;
    SaveCameraImage(camera, *config, emRowsPadded);

    auto image = std::make_unique<CWqCameraImage>();
    if (!image->SetFrame(*camera, *config))
        return 0;

    // The buffer is ours now, so the frame is queued whatever the host answers.
    if (const auto userData = askUserData(config->id, "CCameraPool::IPushCameraData2"))
        image->SetUserData(*userData);
    m_listImages.Append(image.release());
    enforceFrameLimit(camera);
    return 1;
}

bool CCameraPool::warnIfQueueFull() const
{
    const int count = ImageCount();
    if (count < kQueueLimit)
        return false;
    qCWarning(lcCamera, "Cache OverFlow, Camera Image Count:%d", count);
    return true;
}

/// A copy of the camera's record, by which the whole push goes while the host may be changing the
/// record itself. Nothing when the frame isn't wanted.
std::optional<tagCAMERA_CONFIG> CCameraPool::admitFrame(ICameraObject* camera) const
{
    if (!camera || !camera->m_pConfig)
        return std::nullopt;
    tagCAMERA_CONFIG config = m_store.snapshot(*camera->m_pConfig);
    if (config.discard) {
        giveFrameNumberBack(camera);
        return std::nullopt;
    }
    return config;
}

/// Nothing when there is no host to ask, or it throws.
std::optional<QVariant> CCameraPool::askUserData(int cameraId, const char* caller) const
{
    if (!m_store.m_pCallback)
        return std::nullopt;
    try {
        return m_store.m_pCallback->IGetVariantById(cameraId);
    } catch (...) {
        qCCritical(lcCamera) << "Critical error." << caller;
        return std::nullopt;
    }
}

void CCameraPool::appendRows(const ICameraObject& camera, const tagCAMERA_CONFIG& config,
                             const QVariant& userData)
{
    std::unique_ptr<CWqCameraImage> image(m_mapPendingImages.Take(config.name));
    if (!image)
        image = std::make_unique<CWqCameraImage>();
    image->SetUserData(userData);

    const int result = image->AppendLines(camera, config);
    if (result == CWqCameraImage::kRowsMissing) {
        m_mapPendingImages.Insert(config.name, image.release());
    } else if (result == CWqCameraImage::kImageFull) {
        image->SetMeterValue(m_nMeterValue);
        m_listImages.Append(image.release());
    }
}

void CCameraPool::enforceFrameLimit(ICameraObject* camera)
{
    // Not through the camera map: whoever holds that may be joining the thread we are on.
    if (camera->IsFrameLimitReached())
        m_lifeCycle.pauseAtFrameLimit(camera);
}

tagHOST_PATHS* CCameraPool::IGetHostPaths()
{
    return m_store.m_pHostPaths;
}

CWqCameraImage* CCameraPool::IPopImage()
{
    return m_listImages.TakeFirst(nullptr);
}

void CCameraPool::IReleaseImage(CWqCameraImage* image)
{
    delete image;
}

void CCameraPool::ISetMeterValue(quint64 meter, qint64 value)
{
    m_nMeterValue = meter;
    m_nMeterAux = value;
}

void CCameraPool::ClearImageCache()
{
    m_listImages.Clear(DeleteImage);
    m_mapPendingImages.Clear(DeleteImage);
}

void CCameraPool::DeleteImage(CWqCameraImage*& image, void* /*context*/)
{
    delete image;
}
