#pragma once

#include <kx/hostpaths.h>

/// A station's directory: config/, settings/ and plugins/ to read, and output/ to write.
class StationDirectory
{
public:
    /// The library runs on defaults where a file or a plug-in is missing. This station needs them
    /// all, so it looks first, and throws a StationError.
    explicit StationDirectory(const QString& path);
    Q_DISABLE_COPY_MOVE(StationDirectory)

    tagHOST_PATHS* hostPaths() { return &m_paths; }
    QString pluginDirectory() const { return m_root + "plugins/"; }
    QString outputDirectory() const { return m_root + "output/"; }

private:
    QString m_root;
    QStringList m_usbHidDirs;
    tagHOST_PATHS m_paths = {};
};

/// Loads a library, given without its suffix, and finds an export in it; or throws a StationError.
QFunctionPointer RequireExport(const QString& library, const char* name);
