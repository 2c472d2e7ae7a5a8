#pragma once

#include <kx/hostpaths.h>

#include <QJsonObject>
#include <QLibrary>
#include <QTemporaryDir>

/// A station's directories, made empty in a temporary place and removed afterwards: config,
/// settings, db and plugins, the last of which is also searched for the USB library.
///
/// Its path block separates with backslashes, as one written for Windows does.
class TestStation
{
public:
    TestStation();
    Q_DISABLE_COPY_MOVE(TestStation)

    tagHOST_PATHS* hostPaths() { return &m_paths; }

    /// The absolute path of something in the station, such as "config/camera.json".
    QString path(const QString& relative) const;

    /// Writes a file, making its directory if need be.
    void write(const QString& relative, const QByteArray& content) const;
    void writeJson(const QString& relative, const QJsonObject& object) const;

    /// Empty for a file that is missing.
    QByteArray read(const QString& relative) const;
    QJsonObject readJson(const QString& relative) const;

    /// Copies a test plug-in into the station, for instance "testcamera" as "plugins/kxCam_140d".
    /// Each copy is a library of its own, with its own globals.
    /// @return the copy's path.
    QString installPlugin(const QString& plugin, const QString& relative) const;

    /// The same, and gives the plug-in the script that tells it how to behave, through its export
    /// "setScript". The script must outlive the plug-in's objects.
    template <typename Script>
    void installPlugin(const QString& plugin, const QString& relative, Script* script) const
    {
        QLibrary library(installPlugin(plugin, relative));
        const auto setScript = reinterpret_cast<void (*)(Script*)>(library.resolve("setScript"));
        if (!setScript)
            qFatal("%s", qUtf8Printable(library.errorString()));
        setScript(script);
    }

private:
    QString prepare(const QString& relative) const;

    QTemporaryDir m_root;
    QStringList m_usbHidDirs;
    tagHOST_PATHS m_paths = {};
};
