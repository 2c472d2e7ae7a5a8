/*
 * Checks a station's files before the library starts, then fills in the paths that the library is
 * given. The constructor parses the JSON files, loads the plug-ins, makes the output directory and
 * only then copies the paths, so a StationError from it leaves nothing half started.
 */
#include "stationdirectory.h"

#include "stationerror.h"

#include <QDir>
#include <QJsonDocument>
#include <QLibrary>

namespace {

void requireJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StationError{QString("Can't read %1: %2").arg(path, file.errorString())};

    const QByteArray text = file.readAll();
    QJsonParseError error = {};
    if (QJsonDocument::fromJson(text, &error).isNull()) {
        const QString line = QString::number(text.left(error.offset).count('\n') + 1);
        throw StationError{QString("%1, line %2: %3").arg(path, line, error.errorString())};
    }
}

template <size_t Size>
void setPath(char (&field)[Size], const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    // Counted in UTF-8 bytes, with one left for the terminator: a field of 260 holds 259.
    if (static_cast<size_t>(utf8.size()) >= Size)
        throw StationError{"This path is too long for the library: " + path};
    qstrncpy(field, utf8.constData(), Size);
}

} // namespace

QFunctionPointer RequireExport(const QString& library, const char* name)
{
    const QFileInfo place(library);
    if (place.dir().entryList({place.fileName() + ".*"}, QDir::Files).isEmpty())
        throw StationError{place.fileName() + " is missing from " + place.path()};

    QLibrary file(library);
    const QFunctionPointer function = file.load() ? file.resolve(name) : nullptr;
    if (!function)
        throw StationError{file.errorString()};
    // Destroying the QLibrary doesn't unload the library, so the pointer outlives it.
    return function;
}

// m_root must stay declared before m_usbHidDirs, whose initializer reads it through
// pluginDirectory().
StationDirectory::StationDirectory(const QString& path)
    : m_root(QDir(path).absolutePath() + '/'), m_usbHidDirs{pluginDirectory()}
{
    for (const char* file : {"config/corectrl.json", "config/camera.json",
                             "config/communicate.json", "settings/app.json"})
        requireJsonFile(m_root + file);
    RequireExport(pluginDirectory() + "kxAlgorithmd", "Algorithm_Create");
    RequireExport(pluginDirectory() + "kxIoCtrld", "kx_io_create");
    RequireExport(pluginDirectory() + "usbhid", "openHid");
    if (!QDir().mkpath(outputDirectory()))
        throw StationError{"Can't make the directory " + outputDirectory()};

    setPath(m_paths.szAppDir, m_root);
    setPath(m_paths.szDbDir, outputDirectory());
    setPath(m_paths.szPluginDir, pluginDirectory());
    setPath(m_paths.szSubPath[tagHOST_PATHS::kConfigSubPath], "config/");
    setPath(m_paths.szSubPath[tagHOST_PATHS::kSettingsSubPath], "settings/");
    // This points into the object itself, which must stay in place while the library uses the
    // paths.
    m_paths.pUsbHidDirs = &m_usbHidDirs;
}
