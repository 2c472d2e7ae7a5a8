// Writing the camera and channel records back to their files.

#include "kxcorectrl/corectrl.h"

#include "kxbase/camerafile.h"
#include "kxbase/commfile.h"
#include "kxbase/jsonfile.h"
#include "kxbase/logging.h"
#include "kxcorectrl/globalcorectrl.h"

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

    return saveJsonToFile(CameraFileToJson(cameras, windows, ReadJsonFile(path)), path);
}

bool CCoreCtrl::ISaveCommConfig(const QString& path)
{
    QMutexLocker saving(&m_saveMutex);
    // Late in the shut-down the records are gone, and an empty file must not replace them.
    return Communicate() && saveJsonToFile(CommFileToJson(Lib_Communicate_AllConfigs()), path);
}

bool CCoreCtrl::saveJsonToFile(const QJsonObject& object, const QString& path)
{
    QString warning;
    if (!SaveSettingsFile(path, object, warning)) {
        qCWarning(lcCore) << "Couldn't open save file - " << path << " - "
                          << "CCoreCtrl::saveJsonToFile";
        return false;
    }
    if (!warning.isEmpty())
        qCWarning(lcCore).noquote() << warning;
    return true;
}
