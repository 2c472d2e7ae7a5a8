#include "kxbase/imgprocmodule.h"

#include "kximgproc/imgproc.h"

#include <utility>

namespace {

// A plain pointer: should the host exit without Lib_ImgProc_Free, threads are still using it.
CImgProc* g_pImgProc = nullptr;

} // namespace

IImgProc* Lib_ImgProc_Init(const tagIMGPROC_INI_SETTING* setting)
{
    if (!setting || !setting->pHostPaths)
        return nullptr;
    if (!g_pImgProc) {
        g_pImgProc = new CImgProc(setting);
        g_pImgProc->Start();
    }
    return g_pImgProc;
}

void Lib_ImgProc_Free()
{
    if (!g_pImgProc)
        return;
    // Stop while the manager is whole: the algorithms may call it as they are deleted.
    g_pImgProc->Stop();
    delete std::exchange(g_pImgProc, nullptr);
}
