/*
 * Builds a throwaway station on disk and the path block that points the library at it. Tests name
 * files relative to the root with forward slashes, while the block itself uses backslashes.
 * Writing goes through prepare, which makes the parent directory first, and a failed write or
 * plug-in copy ends the process through qFatal.
 */
#include "support/teststation.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

template <size_t Size>
void setPath(char (&field)[Size], const QString& path)
{
    // Copies at most Size - 1 bytes and always terminates the field, so a longer path is cut.
    qstrncpy(field, path.toUtf8().constData(), Size);
}

} // namespace

TestStation::TestStation()
{
    for (const char* directory : {"config", "settings", "db", "plugins"})
        QDir(m_root.path()).mkdir(directory);

    const QString root = m_root.path() + '\\';
    setPath(m_paths.szAppDir, root);
    setPath(m_paths.szDbDir, root + "db\\");
    setPath(m_paths.szPluginDir, root + "plugins\\");
    setPath(m_paths.szSubPath[tagHOST_PATHS::kConfigSubPath], "config\\");
    setPath(m_paths.szSubPath[tagHOST_PATHS::kSettingsSubPath], "settings\\");
    m_usbHidDirs = QStringList{root + "plugins\\"};
    // The block points into this object, so the station must outlive its users and can't be copied
    // or moved.
    m_paths.pUsbHidDirs = &m_usbHidDirs;
}

QString TestStation::path(const QString& relative) const
{
    return m_root.path() + '/' + relative;
}

QString TestStation::prepare(const QString& relative) const
{
    // Makes the parent only: for "config/a.json" that is config, and the file itself is left to
    // the caller.
    QDir().mkpath(QFileInfo(path(relative)).path());
    return path(relative);
}

void TestStation::write(const QString& relative, const QByteArray& content) const
{
    QFile file(prepare(relative));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Can't write %s", qUtf8Printable(file.fileName()));
}

void TestStation::writeJson(const QString& relative, const QJsonObject& object) const
{
    write(relative, QJsonDocument(object).toJson());
}

QByteArray TestStation::read(const QString& relative) const
{
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject TestStation::readJson(const QString& relative) const
{
    // A missing file or malformed JSON ends up as an empty object, because a null document has no
    // members.
    return QJsonDocument::fromJson(read(relative)).object();
}

QString TestStation::installPlugin(const QString& plugin, const QString& relative) const
{
    const QString copy = prepare(relative + KX_LIBRARY_SUFFIX);
    // QFile::copy doesn't overwrite, so installing twice under one name is fatal.
    if (!QFile::copy(KX_TEST_PLUGIN_DIR + plugin + KX_LIBRARY_SUFFIX, copy))
        qFatal("Can't install %s as %s", qUtf8Printable(plugin), qUtf8Printable(copy));
    return copy;
}
