#pragma once

/// @file
/// What the library expects of its sibling module, "tarseld".

#include "abi.h"

/// It and its text exist only during the call of Lib_Tarsel_New: copy what you keep.
struct tagTARSEL_INI_SETTING
{
    qint32 nKind = 0;              ///< Always 2.
    const char* pszJson = nullptr; ///< UTF-8 JSON: an object with the one member "file_name".
};

static_assert(sizeof(tagTARSEL_INI_SETTING) == 16);
KX_ASSERT_OFFSET(tagTARSEL_INI_SETTING, nKind, 0);
KX_ASSERT_OFFSET(tagTARSEL_INI_SETTING, pszJson, 8);

/// The module's connection object. The library hands it back to Lib_Tarsel_Free and never deletes
/// it. Calls may come from any thread, one at a time.
class ITarselConnect
{
public:
    virtual ~ITarselConnect() = default;

    /// Never called.
    virtual void IReserved1() {}

    /// Receives two values that mean nothing to the library.
    virtual void ICall2(void* first, void* second) = 0;
};

/// The export "Lib_Tarsel_New". Null means failure.
using pfnTarselNew = ITarselConnect* (*)(tagTARSEL_INI_SETTING* setting);

/// The export "Lib_Tarsel_Free". The module is unloaded right after.
using pfnTarselFree = void (*)(ITarselConnect* connection);
