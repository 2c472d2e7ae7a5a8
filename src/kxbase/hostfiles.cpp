#include "kxbase/hostfiles.h"

#include "kxbase/jsonfile.h"
#include "libwq/platform.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QByteArray subDirectory(const tagHOST_PATHS& paths, tagHOST_PATHS::SubPath entry)
{
    return QByteArray(paths.szAppDir) + paths.szSubPath[entry];
}

} // namespace

QByteArray ConfigDirectory(const tagHOST_PATHS& paths)
{
    return subDirectory(paths, tagHOST_PATHS::kConfigSubPath);
}

QByteArray BuildConfigPath(const tagHOST_PATHS& paths, const char* baseName)
{
    return ConfigDirectory(paths) + baseName + ".json";
}

QJsonObject ReadUserSettings(const tagHOST_PATHS& paths)
{
    QString application = QCoreApplication::applicationName();
    if (application.endsWith('d'))
        application.chop(1);

    const auto directory = QString::fromUtf8(subDirectory(paths, tagHOST_PATHS::kSettingsSubPath));
    QString fileName = directory + application + ".json";
    if (!QFile::exists(SystemPath(fileName)))
        fileName = directory + "app.json";
    return ReadJsonFile(fileName).value("user").toObject();
}
