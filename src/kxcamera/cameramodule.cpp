#include "kxbase/cameramodule.h"

#include "kxbase/recycledimage.h"
#include "kxcamera/camerapool.h"
#include "kxcamera/globalcamera.h"

#include <utility>

namespace {

// Plain pointers: should the host exit without Lib_Camera_Free, threads are still using both.
CGlobalCamera* g_pGlobalCamera = nullptr;
CCameraPool* g_pCameraPool = nullptr;

} // namespace

ICameraPool* Lib_Camera_Init(const tagCAMERA_INI_SETTING* setting)
{
    if (!setting || !setting->pHostPaths)
        return nullptr;
    if (!g_pCameraPool) {
        g_pGlobalCamera = new CGlobalCamera(*setting);
        g_pCameraPool = new CCameraPool(*g_pGlobalCamera);
    }
    g_pCameraPool->Start();
    return g_pCameraPool;
}

void Lib_Camera_Free()
{
    if (!g_pCameraPool)
        return;
    g_pCameraPool->Shutdown();
    delete std::exchange(g_pCameraPool, nullptr);
    delete std::exchange(g_pGlobalCamera, nullptr);
    FreeSparePixels();
}

QString Lib_Camera_UnreadFile()
{
    return g_pGlobalCamera ? g_pGlobalCamera->m_strUnreadFile : QString();
}
