#pragma once

#include "kxbase/cameramodule.h"
#include "kxbase/safelist.h"
#include "kxbase/safemap.h"

#include <QJsonObject>

#include <atomic>
#include <map>
#include <memory>

/// The camera and window records, loaded once from camera.json. Any thread may call it: its locks
/// are brief, and never held across a call to a plug-in or the host.
///
/// Camera objects hold their record by address, so a record is only ever changed in place, and the
/// pool deletes a camera before it removes the record.
class CGlobalCamera
{
public:
    explicit CGlobalCamera(const tagCAMERA_INI_SETTING& setting);
    ~CGlobalCamera();
    Q_DISABLE_COPY_MOVE(CGlobalCamera)

    QStringList getCameraNames() const;
    QStringList getCameraNamesById() const;
    QMap<QString, QString> getShowNames() const;

    /// The stored record itself, for a camera object to hold, or null.
    tagCAMERA_CONFIG* cameraConfig(const QString& name) const;

    bool findCameraConfig(quintptr unused, tagCAMERA_CONFIG* record) const;
    bool getCameraConfig(const QString& name, tagCAMERA_CONFIG* out) const;

    /// Takes over the fields that may change while the camera runs.
    bool updateCameraConfig(const QString& name, const tagCAMERA_CONFIG* src);

    /// Stores the values under cfg's own name; a record that is there keeps its state. A private
    /// record of the camera called name takes them as well.
    void setCameraConfig(const QString& name, const tagCAMERA_CONFIG& cfg);
    void removeCameraConfig(const QString& name);

    /// A blank record for a camera that isn't configured yet. Nothing lists or finds it until
    /// setCameraConfig is given values with its name: then it becomes the stored record.
    tagCAMERA_CONFIG* addPrivateConfig(const QString& name, emKxDeviceType type);
    void removePrivateConfig(const QString& name);

    /// How the record that a camera holds is read and written while other threads may be at it.
    tagCAMERA_CONFIG snapshot(const tagCAMERA_CONFIG& record) const;
    void setState(tagCAMERA_CONFIG& record, emDeviceState state);

    /// Changes the JSON that was loaded, but neither the record nor the file.
    bool updateDeviceFolder(const tagCAMERA_CONFIG* cfg);

    // A window's name stands for the first record that has it, in any letter case.
    QList<tagWINDOW_CONFIG*> windowConfigs() const;
    QStringList getWindowNames() const;
    bool getWindowConfig(const QString& name, tagWINDOW_CONFIG* out) const;
    bool setWindowConfig(const QString& name, const tagWINDOW_CONFIG& cfg, bool unused);
    bool removeWindowConfig(const QString& name);

    tagHOST_PATHS* const m_pHostPaths;
    ICameraCallback* const m_pCallback; ///< May be null.
    QString m_strUnreadFile;            ///< See ReadSettingsFile. Fixed at construction.

    std::atomic<qint32> m_nTriggerMode{0};
    std::atomic<qint32> m_nTriggerDirection{0};
    std::atomic<qint32> m_nFrameRate{0};
    std::atomic<qint32> m_nFixedFrames{0};

private:
    void readConfig();
    void normalizeFolder(QString& folder) const;
    void release();
    void overwrite(tagCAMERA_CONFIG& record, tagCAMERA_CONFIG values);
    tagWINDOW_CONFIG* findWindow(const QString& name) const;

    /// Its lock also guards the two members below, and the fields of every camera record.
    CSafeMap<QString, tagCAMERA_CONFIG*> m_mapCameras;
    std::map<QString, std::unique_ptr<tagCAMERA_CONFIG>> m_mapPrivate;
    QJsonObject m_jsonRoot;

    /// Its lock also guards the records' fields.
    CSafeList<tagWINDOW_CONFIG*> m_listWindows;

    QStringList m_listShared; ///< The plug-ins' own.
};
