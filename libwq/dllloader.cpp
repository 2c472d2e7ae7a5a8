#include "libwq/dllloader.h"

#include <QFileInfo>

// libwq has no category of its own: it logs as the module that it loads for.
Q_LOGGING_CATEGORY(lcDllLoader, "kx.core")

bool DllExists(const QString& directory, const QString& name)
{
    QString path = directory + name;
    if (!path.endsWith(LibrarySuffix(), Qt::CaseInsensitive))
        path += LibrarySuffix();
    return QFileInfo(SystemPath(path)).isFile();
}

std::optional<QString> FindDllDirectory(const QStringList& directories, const QString& name)
{
    for (const QString& directory : directories) {
        if (DllExists(directory, name))
            return directory;
    }
    return std::nullopt;
}
