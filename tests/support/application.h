#pragma once

#include <QCoreApplication>

#include <optional>

/// The test program's application object. A test that destroys it starts it again afterwards.
inline std::optional<QCoreApplication> g_application;

inline void startApplication()
{
    static int argc = 0;
    g_application.emplace(argc, nullptr);
}
