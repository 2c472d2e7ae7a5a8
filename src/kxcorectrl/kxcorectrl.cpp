// The library's two exports. The host's thread calls them, one at a time.

#include "kxbase/logging.h"
#include "kxcorectrl/corectrl.h"
#include "kxcorectrl/coremodules.h"
#include "kxcorectrl/globalcorectrl.h"
#include "libwq/platform.h"

#include <type_traits>
#include <utility>

namespace {

CCoreModules g_coreModules;

// Like the context, owned but not by a smart pointer: if the host exits without Lib_CoreCtrl_Free,
// no static destructor must pull it from under the threads that are still running.
CCoreCtrl* g_pCoreCtrl = nullptr;

} // namespace

KX_EXPORT void* Lib_CoreCtrl_Init(void* setting)
{
    qCDebug(lcCore, "Lib_CoreCtrl_Init start!");
    const auto* record = static_cast<const tagCORECTRL_INI_SETTING*>(setting);
    if (!record || !record->pHostPaths)
        return nullptr;

    // The images and messages that the host keeps point to our cleanup functions and our texts.
    PinThisLibrary();

    g_pGlobalCoreCtrl =
        new CGlobalCoreCtrl(*record, std::unique_ptr<CGlobalCoreCtrl>(g_pGlobalCoreCtrl.load()));
    if (g_coreModules.initModules() < 1)
        return nullptr;
    if (!g_pCoreCtrl)
        g_pCoreCtrl = new CCoreCtrl;

    qCDebug(lcCore, "Lib_CoreCtrl_Init finished!");
    return static_cast<ICoreCtrl*>(g_pCoreCtrl);
}

KX_EXPORT void Lib_CoreCtrl_Free()
{
    if (!g_pGlobalCoreCtrl)
        return;

    if (g_pCoreCtrl)
        g_pCoreCtrl->shutDown();
    // Until the modules are gone they call the host, which may answer through ICoreCtrl.
    g_coreModules.freeModules();
    delete std::exchange(g_pCoreCtrl, nullptr);
    delete g_pGlobalCoreCtrl.exchange(nullptr);
}

static_assert(std::is_same_v<decltype(&Lib_CoreCtrl_Init), pfnCoreCtrlInit>);
static_assert(std::is_same_v<decltype(&Lib_CoreCtrl_Free), pfnCoreCtrlFree>);
