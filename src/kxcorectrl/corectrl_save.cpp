// Writing the camera and channel records back to their files.

#include "kxcorectrl/corectrl.h"

#include "kxbase/camerafile.h"
#include "kxbase/commfile.h"
#include "kxbase/jsonfile.h"
#include "kxbase/logging.h"
#include "kxcorectrl/globalcorectrl.h"
#include "libwq/platform.h"

#include <QFileInfo>

namespace {

/// The entry that names the same file as the path, or an empty one. Missing files all look alike.
QString findSameFile(const QStringList& files, const QString& path)
{
    for (const QString& file : files) {
        if (QFileInfo(file) == QFileInfo(SystemPath(path)))
            return file;
    }
    return {};
}

} // namespace

bool CCoreCtrl::ISaveCameraConfig(const QString& path)
{
    QMutexLocker saving(&m_saveMutex);
    QList<tagCAMERA_CONFIG> cameras;
    for (const QString& name : IGetCameraNames()) {
        tagCAMERA_CONFIG camera;
        if (IGetCameraConfig(name, &camera))
            cameras.append(camera);
    }

    // Not by name: of two names that differ only in case, that would find the first one twice.
    QList<tagWINDOW_CONFIG> windows;
    QMutexLocker lock(&m_windowRecordsMutex);
    for (const tagWINDOW_CONFIG* window : CameraPool()->IGetWindowConfigs())
        windows.append(*window);
    lock.unlock();

    return saveJsonToFile(CameraFileToJson(cameras, windows, ReadJsonFile(path)), path, saving);
}

bool CCoreCtrl::ISaveCommConfig(const QString& path)
{
    QMutexLocker saving(&m_saveMutex);
    // Late in the shut-down the records are gone, and an empty file must not replace them.
    return Communicate()
           && saveJsonToFile(CommFileToJson(Lib_Communicate_AllConfigs()), path, saving);
}

bool CCoreCtrl::saveJsonToFile(const QJsonObject& object, const QString& path, QMutexLocker& saving)
{
    QString warning;
    const bool unread = !findSameFile(m_listUnreadFiles, path).isEmpty();
    const bool saved = SaveSettingsFile(path, object, warning, unread);
    if (saved) // Look again, now that the file is sure to exist.
        m_listUnreadFiles.removeOne(findSameFile(m_listUnreadFiles, path));
    saving.unlock();

    if (!saved) {
        qCWarning(lcCore) << "Couldn't open save file - " << path << " - "
                          << "CCoreCtrl::saveJsonToFile";
        return false;
    }
    if (!warning.isEmpty())
        qCWarning(lcCore).noquote() << warning;
    return true;
}
