#pragma once

#include "kxcorectrl/commcallback.h"

/// Starts and ends the three modules, and keeps their managers in the current context.
class CCoreModules
{
public:
    /// @return 3, or else minus the number of modules that had started before one failed. Those
    /// stay until freeModules.
    int initModules();

    /// Harmless for a module that was never started.
    void freeModules();

private:
    CCommCallback m_commCallback;
};
