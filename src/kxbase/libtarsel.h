#pragma once

#include "libwq/dllloader.h"

#include <kx/tarsel.h>

#include <memory>

/// The sibling module, loaded for as long as this object lives.
class CLibTarsel
{
public:
    explicit CLibTarsel(const char* directory);
    explicit CLibTarsel(const QStringList& directories);

    /// Null when the module is missing or refuses.
    ITarselConnect* New(tagTARSEL_INI_SETTING* setting);

    /// Hands a connection back to the module. Always true.
    bool Free(ITarselConnect* connection);

private:
    using Loader = CDllLoader<tagTARSEL_INI_SETTING*, ITarselConnect*, ITarselConnect*, void>;

    const std::unique_ptr<Loader> m_pLoader;
};

// The process's one connection to the sibling module. Any thread may call these.

/// Loads the module and opens the connection, unless that has been done.
void TarselInit(const char* directory, const char* fileName);

/// Closes the connection and unloads the module, if there is one.
void TarselFree();

/// Passes the values to the connection, if there is one.
void TarselCall(void* first, void* second);
