/*
 * Binds a plug-in library to the two function pointers through which its algorithm objects are
 * made and deleted.
 */
#include "kximgproc/loadalgorithm.h"

#include "kxbase/logging.h"
#include "libwq/dllloader.h"

CLoadAlgorithm::~CLoadAlgorithm()
{
    FreeAlg();
}

bool CLoadAlgorithm::LoadAlg(const QString& path)
{
    if (!m_pLibrary)
        m_pLibrary = std::make_unique<QLibrary>(SystemPath(path));
    if (!m_pLibrary->load()) {
        LogLoadFailure(path);
        return false;
    }

    m_pfnCreate = ResolveExport<pfnAlgorithmCreate>(*m_pLibrary, "Algorithm_Create");
    m_pfnDelete = ResolveExport<pfnAlgorithmDelete>(*m_pLibrary, "Algorithm_Delete");
    // One of the pointers may stay set after this failure, so the result, not a pointer, tells
    // whether the plug-in can be used.
    if (!m_pfnCreate || !m_pfnDelete) {
        qCDebug(lcImgProc, "Failed to get functions from %s", qPrintable(path));
        return false;
    }
    return true;
}

void CLoadAlgorithm::FreeAlg()
{
    m_pfnCreate = nullptr;
    m_pfnDelete = nullptr;
    m_pLibrary.reset();
}

void CLoadAlgorithm::LogLoadFailure(const QString& path)
{
    qCDebug(lcImgProc, "Failed to Load dll: %s", qPrintable(path));
}
