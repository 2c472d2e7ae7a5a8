#include "kxcorectrl/coremodules.h"

#include "kxcorectrl/globalcorectrl.h"

// Communication starts last and ends first: its thread puts meter values into the camera pool.

int CCoreModules::initModules()
{
    CGlobalCoreCtrl& context = *g_pGlobalCoreCtrl;

    const tagCAMERA_INI_SETTING camera = {&context, context.m_pHostPaths};
    context.m_pCameraPool = Lib_Camera_Init(&camera);
    if (!context.m_pCameraPool)
        return 0;

    const tagIMGPROC_INI_SETTING imgProc = {context.m_pHostPaths};
    context.m_pImgProc = Lib_ImgProc_Init(&imgProc);
    if (!context.m_pImgProc)
        return -1;

    const tagCOMMUNICATE_INI_SETTING communicate = {context.m_pHostPaths, &m_commCallback};
    context.m_pCommunicate = Lib_Communicate_Init(&communicate);
    return context.m_pCommunicate ? 3 : -2;
}

void CCoreModules::freeModules()
{
    CGlobalCoreCtrl& context = *g_pGlobalCoreCtrl;

    // A manager stays in the context while it is being freed, for the host may call it until then.
    Lib_Communicate_Free();
    context.m_pCommunicate = nullptr;
    Lib_ImgProc_Free();
    context.m_pImgProc = nullptr;
    Lib_Camera_Free();
    context.m_pCameraPool = nullptr;
}
