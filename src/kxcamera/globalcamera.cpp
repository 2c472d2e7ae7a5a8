/*
 * Loads the camera and window records from camera.json at construction and then serves as their
 * shared store. Some getters copy a record out under its lock; cameraConfig and addPrivateConfig
 * hand out the address itself, for a camera object to hold, and snapshot and setState then work on
 * that record under the same lock. A record for a camera that isn't configured yet starts as a
 * private one, and setCameraConfig later moves it into the map without changing its address.
 * Windows have a list and a lock of their own.
 */
#include "kxcamera/globalcamera.h"

#include "kxbase/camerafile.h"
#include "kxbase/hostfiles.h"
#include "kxbase/jsonfile.h"
#include "kxbase/logging.h"

#include <algorithm>

namespace {

template <typename Record>
void deleteRecord(Record*& record, void* /*context*/)
{
    delete record;
}

} // namespace

CGlobalCamera::CGlobalCamera(const tagCAMERA_INI_SETTING& setting)
    : m_pHostPaths(setting.pHostPaths), m_pCallback(setting.pCameraCallback)
{
    readConfig();
}

CGlobalCamera::~CGlobalCamera()
{
    release();
}

void CGlobalCamera::readConfig()
{
    const auto path = QString::fromUtf8(BuildConfigPath(*m_pHostPaths, "camera"));
    int parseError = kJsonFileNotOpened;
    m_jsonRoot = ReadSettingsFile(path, m_strUnreadFile, &parseError);
    qCDebug(lcCamera, "camera.json paths: %s", qPrintable(path));
    qCDebug(lcCamera, "read camera.json result: %d", parseError);
    if (m_jsonRoot.isEmpty()) {
        qCDebug(lcCamera, "fail to read camera.json");
        return;
    }

    const tagCAMERA_FILE file = CameraFileFromJson(m_jsonRoot);
    m_nTriggerMode = file.nTriggerMode;
    m_nTriggerDirection = file.nTriggerDirection;
    m_nFrameRate = file.nFrameRate;
    m_nFixedFrames = file.nFixedFrames;

    const QStringList enabled =
        JsonArrayToStringList(ReadUserSettings(*m_pHostPaths).value("enable_cameras").toArray());
    for (tagCAMERA_CONFIG camera : file.cameras) {
        // A camera keeps auto_open only if the file sets it and the user settings list its name;
        // without that list none does.
        camera.auto_open = camera.auto_open && enabled.contains(camera.name);
        normalizeFolder(camera.folder);
        setCameraConfig(camera.name, camera);
    }
    for (const tagWINDOW_CONFIG& window : file.windows)
        m_listWindows.Append(new tagWINDOW_CONFIG(window));
}

void CGlobalCamera::normalizeFolder(QString& folder) const
{
    const QLatin1String here(".\\");
    if (folder.startsWith(here))
        folder.replace(0, here.size(), QString::fromUtf8(m_pHostPaths->szAppDir));
    if (!folder.endsWith('\\'))
        folder += '\\';
}

void CGlobalCamera::release()
{
    m_mapCameras.Clear(deleteRecord<tagCAMERA_CONFIG>);
    m_listWindows.Clear(deleteRecord<tagWINDOW_CONFIG>);
}

QStringList CGlobalCamera::getCameraNames() const
{
    return m_mapCameras.Keys();
}

QStringList CGlobalCamera::getCameraNamesById() const
{
    // Held from the listing to the end of the sort, so that no record can vanish before the
    // comparison reads its id. Equal ids keep the order of the listing.
    QMutexLocker lock(&m_mapCameras.m_mutex);
    QStringList names = getCameraNames();
    std::stable_sort(names.begin(), names.end(), [this](const QString& a, const QString& b) {
        return cameraConfig(a)->id < cameraConfig(b)->id;
    });
    return names;
}

QMap<QString, QString> CGlobalCamera::getShowNames() const
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    QMap<QString, QString> names;
    for (const tagCAMERA_CONFIG* record : m_mapCameras.m_map)
        names.insert(record->name, record->showname);
    return names;
}

tagCAMERA_CONFIG* CGlobalCamera::cameraConfig(const QString& name) const
{
    return m_mapCameras.Value(name, nullptr);
}

bool CGlobalCamera::findCameraConfig(quintptr /*unused*/, tagCAMERA_CONFIG* record) const
{
    return record && getCameraConfig(record->name, record);
}

bool CGlobalCamera::getCameraConfig(const QString& name, tagCAMERA_CONFIG* out) const
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    const tagCAMERA_CONFIG* record = cameraConfig(name);
    if (!record || !out)
        return false;
    *out = *record;
    return true;
}

bool CGlobalCamera::updateCameraConfig(const QString& name, const tagCAMERA_CONFIG* src)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    tagCAMERA_CONFIG* record = cameraConfig(name);
    if (!record || !src)
        return false;
    // Only these six fields are taken; other differences in src, such as its type or id, are
    // dropped without notice.
    record->save = src->save;
    record->algorithm = src->algorithm;
    record->exposure = src->exposure;
    record->folder = src->folder;
    normalizeFolder(record->folder);
    record->gain = src->gain;
    record->discard = src->discard;
    return true;
}

// The two names may differ. If name is a and cfg.name is b, a private record a takes the values
// but keeps its name and stays private, while b is stored as well. If both are a, the private
// record itself becomes the stored one.
void CGlobalCamera::setCameraConfig(const QString& name, const tagCAMERA_CONFIG& cfg)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    if (const auto held = m_mapPrivate.find(name); held != m_mapPrivate.end())
        overwrite(*held->second, cfg);

    // From here on the host and the camera must see one record, or later updates and states would
    // reach only one of them. No camera holds the record that gives way: its name is taken.
    if (auto held = m_mapPrivate.extract(cfg.name)) {
        removeCameraConfig(cfg.name);
        // The map gets the same address, so a camera that holds the record keeps a valid pointer.
        m_mapCameras.Insert(cfg.name, held.mapped().release());
    }

    if (!m_mapCameras.Contains(cfg.name))
        m_mapCameras.Insert(cfg.name, new tagCAMERA_CONFIG(cfg));
    // For a record made just above, this sets only pSharedList; for an older one it replaces all
    // but name and state.
    overwrite(*cameraConfig(cfg.name), cfg);
}

void CGlobalCamera::overwrite(tagCAMERA_CONFIG& record, tagCAMERA_CONFIG values)
{
    // The name must go on matching the key that the record is stored under, and the state is left
    // to setState.
    values.name = record.name;
    values.state = record.state;
    values.pSharedList = &m_listShared;
    record = std::move(values);
}

void CGlobalCamera::removeCameraConfig(const QString& name)
{
    delete m_mapCameras.Take(name);
}

tagCAMERA_CONFIG* CGlobalCamera::addPrivateConfig(const QString& name, emKxDeviceType type)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    std::unique_ptr<tagCAMERA_CONFIG>& record = m_mapPrivate[name];
    // A second call for the same name frees the earlier record, so no camera may still hold it.
    record = std::make_unique<tagCAMERA_CONFIG>();
    record->name = name;
    record->type = type;
    return record.get();
}

void CGlobalCamera::removePrivateConfig(const QString& name)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    m_mapPrivate.erase(name);
}

tagCAMERA_CONFIG CGlobalCamera::snapshot(const tagCAMERA_CONFIG& record) const
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    return record;
}

void CGlobalCamera::setState(tagCAMERA_CONFIG& record, emDeviceState state)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    record.state = state;
}

bool CGlobalCamera::updateDeviceFolder(const tagCAMERA_CONFIG* cfg)
{
    QMutexLocker lock(&m_mapCameras.m_mutex);
    return cfg && SetCameraFileFolder(m_jsonRoot, cfg->name, cfg->folder);
}

QList<tagWINDOW_CONFIG*> CGlobalCamera::windowConfigs() const
{
    return m_listWindows.Items();
}

QStringList CGlobalCamera::getWindowNames() const
{
    QMutexLocker lock(&m_listWindows.m_mutex);
    QStringList names;
    for (const tagWINDOW_CONFIG* record : m_listWindows.m_list)
        names.append(record->name);
    return names;
}

// Takes no lock: the callers hold the list's lock until they are done with the pointer.
tagWINDOW_CONFIG* CGlobalCamera::findWindow(const QString& name) const
{
    for (tagWINDOW_CONFIG* record : m_listWindows.m_list) {
        if (record->name.compare(name, Qt::CaseInsensitive) == 0)
            return record;
    }
    return nullptr;
}

bool CGlobalCamera::getWindowConfig(const QString& name, tagWINDOW_CONFIG* out) const
{
    QMutexLocker lock(&m_listWindows.m_mutex);
    const tagWINDOW_CONFIG* record = findWindow(name);
    if (!record || !out)
        return false;
    *out = *record;
    return true;
}

bool CGlobalCamera::setWindowConfig(const QString& name, const tagWINDOW_CONFIG& cfg,
                                    bool /*unused*/)
{
    QMutexLocker lock(&m_listWindows.m_mutex);
    // The whole record is replaced, its name included, so a cfg with another name renames the
    // window. A new record goes by cfg.name, not by name.
    if (tagWINDOW_CONFIG* record = findWindow(name))
        *record = cfg;
    else
        m_listWindows.Append(new tagWINDOW_CONFIG(cfg));
    return true;
}

bool CGlobalCamera::removeWindowConfig(const QString& name)
{
    QMutexLocker lock(&m_listWindows.m_mutex);
    tagWINDOW_CONFIG* record = findWindow(name);
    m_listWindows.RemoveOne(record);
    delete record;
    return true;
}
