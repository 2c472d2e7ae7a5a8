// A camera without a device or a thread. It pushes a copy of each of its source's frames, so that
// the same picture can go to another window, or to another algorithm.

#include "basiccamera.h"

namespace {

class VirtualCamera : public BasicCamera
{
public:
    using BasicCamera::BasicCamera;

    int IOpen() override { return 1; }
    void IClose() override { m_nRunState = emDeviceStateClosed; }
    void IPause() override { m_nRunState = emDeviceStatePaused; }

    int IRun() override
    {
        if (!GetSourceCamera())
            return 0;
        m_nRunState = emDeviceStateRunning;
        return 1;
    }

    QStringList IGetDeviceList() override { return {}; }
    void ISoftTrigger(int /*direction*/) override {}
    void ITimerTrigger() override {}

    /// Runs on the source's acquisition thread.
    void IReserved12() override
    {
        if (m_nRunState != emDeviceStateRunning)
            return;
        const ICameraObject& source = *GetSourceCamera();
        m_nWidth = source.m_nWidth;
        m_nHeight = source.m_nHeight;
        m_nFrameId = source.m_nFrameId;
        m_pData = source.m_pData;
        m_pool->IPushCameraData2(this); // Without a cleanup function, this copies the pixels.
    }
};

} // namespace

KX_EXPORT ICameraObject* Camera_Create(tagCAMERA_CONFIG* config, IPoolCallback* pool)
{
    return new VirtualCamera(config, pool);
}

KX_EXPORT void Camera_Delete(ICameraObject* camera)
{
    delete static_cast<VirtualCamera*>(camera);
}
