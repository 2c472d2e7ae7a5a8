#pragma once

#include "kxbase/cameramodule.h"
#include "kxbase/communicatemodule.h"
#include "kxbase/imgprocmodule.h"

#include <kx/corectrl.h>

#include <atomic>
#include <memory>

/// The library's context: what the host gave at start-up, corectrl.json, and the three managers.
/// Every thread reads it without a lock.
class CGlobalCoreCtrl : public ICameraCallback
{
public:
    /// Reads corectrl.json. When the host starts the library a second time, the new context takes
    /// over the earlier one's managers and keeps it alive: the camera module still reports to it.
    CGlobalCoreCtrl(const tagCORECTRL_INI_SETTING& setting,
                    std::unique_ptr<CGlobalCoreCtrl> earlier);

    QVariant IGetVariantById(int id) override;
    void INewCameraImage(const QVariantMap& message) override;

    // Fixed at construction, but for the managers. CCoreModules sets those, and clears each once it
    // has freed it.
    tagHOST_PATHS* const m_pHostPaths;
    int m_nImageThreads = 0; ///< Below 1: one for each logical processor.
    int m_nShowType = 0;     ///< Nothing depends on it.
    std::atomic<ICameraPool*> m_pCameraPool{nullptr};
    IGuiCallback* const m_pGuiCallback;
    std::atomic<IImgProc*> m_pImgProc{nullptr};
    std::atomic<ICommunicate*> m_pCommunicate{nullptr};

private:
    void readConfig();

    const std::unique_ptr<CGlobalCoreCtrl> m_pEarlier;
};

/// The current context, from Lib_CoreCtrl_Init until Lib_CoreCtrl_Free.
extern std::atomic<CGlobalCoreCtrl*> g_pGlobalCoreCtrl;

/// Null when the host wants no calls.
inline IGuiCallback* GuiCallback()
{
    return g_pGlobalCoreCtrl.load()->m_pGuiCallback;
}

/// There for as long as any thread of the library or of a plug-in runs.
inline ICameraPool* CameraPool()
{
    return g_pGlobalCoreCtrl.load()->m_pCameraPool;
}

/// These two go earlier at shut-down, so a plug-in that is being deleted can find them null.
inline IImgProc* ImgProc()
{
    return g_pGlobalCoreCtrl.load()->m_pImgProc;
}

inline ICommunicate* Communicate()
{
    return g_pGlobalCoreCtrl.load()->m_pCommunicate;
}
