#include "kxcommunicate/loadioctrl.h"

#include "libwq/dllloader.h"

QLoadIoCtrl::QLoadIoCtrl(const QString& directory)
    : QLibrary(SystemPath(directory + "kxIoCtrld")),
      m_pfnCreate(ResolveExport<pfnIoCreate>(*this, "kx_io_create")),
      m_pfnDelete(ResolveExport<pfnIoDelete>(*this, "kx_io_delete"))
{}

IIoCtrl* QLoadIoCtrl::Create(int argument) const
{
    return m_pfnCreate ? m_pfnCreate(argument) : nullptr;
}

void QLoadIoCtrl::Delete(IIoCtrl* io) const
{
    if (m_pfnDelete)
        m_pfnDelete(io);
}
