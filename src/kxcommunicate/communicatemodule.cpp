#include "kxbase/communicatemodule.h"
#include "kxcommunicate/communicate.h"
#include "kxcommunicate/globalcommunicate.h"

// Plain pointers: if the host exits without freeing the module, its threads are still using these.
CGlobalCommunicate* g_pGlobalCommunicate = nullptr;
CCommunicate* g_pCommunicate = nullptr;

ICommunicate* Lib_Communicate_Init(const tagCOMMUNICATE_INI_SETTING* setting)
{
    if (!setting || !setting->pHostPaths || !setting->pCommCallback)
        return nullptr;

    if (!g_pCommunicate) {
        g_pGlobalCommunicate = new CGlobalCommunicate(*setting);
        g_pCommunicate = new CCommunicate;
        g_pCommunicate->Init();
    }
    return g_pCommunicate;
}

void Lib_Communicate_Free()
{
    if (!g_pCommunicate)
        return;

    g_pCommunicate->Uninit();
    delete std::exchange(g_pCommunicate, nullptr);
    delete std::exchange(g_pGlobalCommunicate, nullptr);
}

QList<tagCOMM_CONFIG> Lib_Communicate_AllConfigs()
{
    return g_pGlobalCommunicate ? g_pGlobalCommunicate->AllConfigs() : QList<tagCOMM_CONFIG>();
}

QString Lib_Communicate_UnreadFile()
{
    return g_pGlobalCommunicate ? g_pGlobalCommunicate->m_strUnreadFile : QString();
}
