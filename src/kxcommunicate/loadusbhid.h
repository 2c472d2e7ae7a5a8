#pragma once

#include <kx/usbhid.h>

#include <QLibrary>
#include <QStringList>

/// The USB access library, from the first of the directories that has it. It is never unloaded.
class CLoadUsbHid
{
public:
    explicit CLoadUsbHid(const QStringList& directories);

    /// Whether all four functions were found.
    bool IsLoaded() const;

    pfnOpenHid m_pfnOpenHid = nullptr;
    pfnCloseHid m_pfnCloseHid = nullptr;
    pfnWriteHid m_pfnWriteHid = nullptr;
    pfnReadHid m_pfnReadHid = nullptr;

private:
    QLibrary m_library;
};
