#pragma once

#include "support/recorded.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <string>

/// How the plug-in "testioctrl" behaves, and what it has seen. Install it as "plugins/kxIoCtrld".
struct IoCtrlScript
{
    struct Write
    {
        quint32 word;
        std::chrono::steady_clock::time_point time;
    };

    std::atomic<bool> givesObject{true};
    std::atomic<int> openResult{0};
    std::atomic<quint32> inputs{0};
    std::atomic<quint32> outputs{0}; ///< What the library finds, and then what it last wrote.

    std::atomic<int> openAttempts{0};
    std::atomic<int> inputReads{0};
    Recorded<Write> writes;

    /// In order: "create 1", "open" (when it succeeds), "write", "close" and "delete".
    Recorded<std::string> calls;
};
