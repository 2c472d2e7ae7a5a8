#pragma once

/// @file
/// Where the host keeps a station's files, and what the library reads of the host's own settings.

#include <kx/hostpaths.h>

#include <QJsonObject>

/// The configuration directory as the host spells it, separator included.
QByteArray ConfigDirectory(const tagHOST_PATHS& paths);

/// The UTF-8 path of baseName + ".json" in the configuration directory.
QByteArray BuildConfigPath(const tagHOST_PATHS& paths, const char* baseName);

/// The "user" object of the host's settings file, or an empty one. That file is named after the
/// application, less the "d" of a debug build; where there is none, it is app.json.
QJsonObject ReadUserSettings(const tagHOST_PATHS& paths);
