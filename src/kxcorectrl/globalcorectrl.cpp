/*
 * Builds the library's context from the host's start-up data, the settings file and any earlier
 * context, and passes the camera module's calls on to the host, or logs an error when there is no
 * callback.
 */
#include "kxcorectrl/globalcorectrl.h"

#include "kxbase/hostfiles.h"
#include "kxbase/jsonfile.h"
#include "kxbase/logging.h"

std::atomic<CGlobalCoreCtrl*> g_pGlobalCoreCtrl{nullptr};

CGlobalCoreCtrl::CGlobalCoreCtrl(const tagCORECTRL_INI_SETTING& setting,
                                 std::unique_ptr<CGlobalCoreCtrl> earlier)
    : m_pHostPaths(setting.pHostPaths),
      m_pGuiCallback(setting.pGuiCallback),
      m_pEarlier(std::move(earlier))
{
    readConfig();
    if (m_pEarlier) {
        // Both contexts then point to the same managers. The pointers are loaded one by one, as an
        // atomic can't be copied.
        m_pCameraPool = m_pEarlier->m_pCameraPool.load();
        m_pImgProc = m_pEarlier->m_pImgProc.load();
        m_pCommunicate = m_pEarlier->m_pCommunicate.load();
    }
}

void CGlobalCoreCtrl::readConfig()
{
    const QString path = QString::fromUtf8(BuildConfigPath(*m_pHostPaths, "corectrl"));
    const QJsonObject settings = ReadJsonFile(path).value("core_setting").toObject();
    // An absent or non-numeric image_threads reads as 0, and createImageThreads then makes one
    // thread for each logical processor.
    m_nImageThreads = settings.value("image_threads").toInt();
    m_nShowType = settings.value("show_type").toInt();
}

QVariant CGlobalCoreCtrl::IGetVariantById(int id)
{
    if (m_pGuiCallback)
        return m_pGuiCallback->IGetVariantById(id);
    qCCritical(lcCore, "m_pGuiCallback is null in CGlobalCoreCtrl::IGetVariantById.");
    return {};
}

void CGlobalCoreCtrl::INewCameraImage(const QVariantMap& message)
{
    if (m_pGuiCallback)
        m_pGuiCallback->INewCameraImage(message);
    else
        qCCritical(lcCore, "m_pGuiCallback is null in CGlobalCoreCtrl::INewCameraImage.");
}
