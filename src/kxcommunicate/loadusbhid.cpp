#include "kxcommunicate/loadusbhid.h"

#include "libwq/dllloader.h"

namespace {

constexpr char kLibraryName[] = "usbhid";

} // namespace

CLoadUsbHid::CLoadUsbHid(const QStringList& directories)
{
    const std::optional<QString> directory = FindDllDirectory(directories, kLibraryName);
    if (!directory)
        return;

    m_library.setFileName(SystemPath(*directory + kLibraryName));
    m_pfnOpenHid = ResolveExport<pfnOpenHid>(m_library, "openHid");
    m_pfnCloseHid = ResolveExport<pfnCloseHid>(m_library, "closeHid");
    m_pfnWriteHid = ResolveExport<pfnWriteHid>(m_library, "WriteHid");
    m_pfnReadHid = ResolveExport<pfnReadHid>(m_library, "ReadHid");
}

bool CLoadUsbHid::IsLoaded() const
{
    return m_pfnOpenHid && m_pfnCloseHid && m_pfnWriteHid && m_pfnReadHid;
}
