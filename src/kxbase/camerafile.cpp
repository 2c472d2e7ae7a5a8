#include "kxbase/camerafile.h"

#include "kxbase/logging.h"
#include "kxbase/nametables.h"
#include "kxbase/wqcameraimage.h"

#include <QRegularExpression>

namespace {

constexpr char kPoolKey[] = "pool";
constexpr char kDevicesKey[] = "devices";
constexpr char kWindowsKey[] = "windows";
constexpr char kFolderKey[] = "folder";
constexpr char kAutoOpenKey[] = "auto_open";

constexpr char kDefaultSaveSuffix[] = ".BMP";
constexpr int kDefaultBoardType = 64;

bool isValidSaveSuffix(const QString& suffix)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(R"([\w\p{M}]*\*?\.(?:bmp|jpeg|jpg|png))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(suffix).hasMatch();
}

/// A string is the key itself. The number 0, like no value at all, stands for the algorithm id.
QString toPluginKey(const QJsonValue& value, int algorithm)
{
    if (value.toDouble() == 0)
        return value.toString(QString::number(algorithm));
    return QString::number(value.toInt(algorithm));
}

/// Fills the fields of a record from its entry.
struct EntryReader
{
    const QJsonObject entry;

    /// A narrower field takes the low bits.
    template <typename Field>
    void integer(const char* key, Field& field, int fallback = 0) const
    {
        field = static_cast<Field>(entry.value(key).toInt(fallback));
    }

    void boolean(const char* key, bool& field, bool fallback = false) const
    {
        field = entry.value(key).toBool(fallback);
    }

    void text(const char* key, QString& field, const QString& fallback = {}) const
    {
        field = entry.value(key).toString(fallback);
    }

    void format(const char* key, emImageFormat& field) const
    {
        const QString name = entry.value(key).toString();
        field = static_cast<emImageFormat>(CWqCameraImage::FormatFromName(name));
    }

    void pluginKey(const char* key, QString& field, int algorithm) const
    {
        field = toPluginKey(entry.value(key), algorithm);
    }
};

/// Makes the entry from which EntryReader gets the same fields back.
struct EntryWriter
{
    QJsonObject entry;

    void integer(const char* key, int field, int /*fallback*/ = 0) { entry.insert(key, field); }
    void boolean(const char* key, bool field) { entry.insert(key, field); }

    void text(const char* key, const QString& field, const QString& /*fallback*/ = {})
    {
        entry.insert(key, field);
    }

    void format(const char* key, emImageFormat field)
    {
        entry.insert(key, s_mapImageFormat.value(field, s_mapImageFormat[emImageFormatNone]));
    }

    void pluginKey(const char* key, const QString& field, int algorithm)
    {
        const QJsonValue number = field.toInt();
        entry.insert(key, toPluginKey(number, algorithm) == field ? number : QJsonValue(field));
    }
};

/// The keys of a camera, for reader and writer alike. Some defaults depend on earlier keys.
template <typename Entry, typename Camera>
void mapCamera(Entry& entry, Camera& camera)
{
    entry.integer("id", camera.id);
    entry.integer("type", camera.type);
    entry.text("showname", camera.showname, "");
    entry.integer("width", camera.width);
    entry.integer("height", camera.height);
    entry.format("format", camera.format);
    entry.integer("zoom", camera.zoom);
    entry.text(kFolderKey, camera.folder, ".\\");
    entry.integer("save", camera.save);
    entry.text("save_img_suffix", camera.save_img_suffix, kDefaultSaveSuffix);
    entry.integer("algorithm", camera.algorithm, camera.id);
    entry.text("rely_on_camera", camera.rely_on_camera);
    entry.integer("exposure", camera.exposure);
    entry.integer("board_type", camera.board_type, kDefaultBoardType);
    entry.integer("board_num", camera.board_num);
    entry.text("board_name", camera.board_name);
    entry.text("board_config_file", camera.board_config_file);
    entry.integer("gain", camera.gain);
    entry.integer("loop", camera.loop);
    entry.text("mac_address", camera.mac_address);
    entry.text("camera_file", camera.camera_file);
    entry.pluginKey("algorithm_dll", camera.algorithm_dll, camera.algorithm);

    // Stations' files hold these two flags as numbers.
    entry.integer("savefile_rgb_swapped", camera.savefile_rgb_swapped);
    entry.integer("auto_push", camera.auto_push, 1);
}

template <typename Entry, typename Window>
void mapWindow(Entry& entry, Window& window)
{
    const tagWINDOW_CONFIG defaults;
    entry.text("device", window.device);
    entry.integer("images", window.images, defaults.images);
    entry.integer("buffers", window.buffers, defaults.buffers);
    entry.integer("bitsperpixel", window.bitsperpixel, defaults.bitsperpixel);
    entry.integer("index", window.index);
    entry.integer("buffer_w", window.buffer_w);
    entry.integer("buffer_h", window.buffer_h);
    entry.integer("mirror", window.mirror);
    entry.boolean("cache_origin", window.cache_origin);
    entry.boolean("rgb_swapped", window.rgb_swapped);
}

/// QJsonObject promises no order of its own.
QStringList sortedKeys(const QJsonObject& object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QList<tagCAMERA_CONFIG> readCameras(const QJsonObject& entries)
{
    QList<tagCAMERA_CONFIG> cameras;
    for (const QString& name : sortedKeys(entries)) {
        qCDebug(lcCamera, "Camera key:%s", qUtf8Printable(name));
        if (!entries.value(name).isObject())
            continue;

        tagCAMERA_CONFIG camera;
        camera.name = name;
        const EntryReader reader = {entries.value(name).toObject()};
        mapCamera(reader, camera);
        reader.boolean(kAutoOpenKey, camera.auto_open, true);
        if (!isValidSaveSuffix(camera.save_img_suffix))
            camera.save_img_suffix = kDefaultSaveSuffix;
        cameras.append(camera);
    }
    return cameras;
}

QJsonObject writeCameras(const QList<tagCAMERA_CONFIG>& cameras, const QJsonObject& replaced)
{
    QJsonObject entries;
    for (const tagCAMERA_CONFIG& camera : cameras) {
        EntryWriter writer;
        mapCamera(writer, camera);
        // The record's auto_open is masked by the host's settings: saving it would make that last.
        const QJsonValue autoOpen = replaced.value(camera.name).toObject().value(kAutoOpenKey);
        if (!autoOpen.isUndefined())
            writer.entry.insert(kAutoOpenKey, autoOpen);
        entries.insert(camera.name, writer.entry);
    }
    return entries;
}

QList<tagWINDOW_CONFIG> readWindows(const QJsonObject& entries)
{
    QList<tagWINDOW_CONFIG> windows;
    for (const QString& name : sortedKeys(entries)) {
        const EntryReader reader = {entries.value(name).toObject()};
        if (reader.entry.isEmpty())
            continue;

        tagWINDOW_CONFIG window;
        window.name = name;
        mapWindow(reader, window);
        windows.append(window);
    }
    return windows;
}

QJsonObject writeWindows(const QList<tagWINDOW_CONFIG>& windows)
{
    QJsonObject entries;
    for (const tagWINDOW_CONFIG& window : windows) {
        EntryWriter writer;
        mapWindow(writer, window);
        entries.insert(window.name, writer.entry);
    }
    return entries;
}

} // namespace

tagCAMERA_FILE CameraFileFromJson(const QJsonObject& root)
{
    tagCAMERA_FILE file;
    const EntryReader pool = {root.value(kPoolKey).toObject()};
    pool.integer("triggermode", file.nTriggerMode);
    pool.integer("triggerdirection", file.nTriggerDirection);
    pool.integer("framerate", file.nFrameRate);
    pool.integer("fixedframes", file.nFixedFrames);
    file.cameras = readCameras(root.value(kDevicesKey).toObject());
    file.windows = readWindows(root.value(kWindowsKey).toObject());
    return file;
}

QJsonObject CameraFileToJson(const QList<tagCAMERA_CONFIG>& cameras,
                             const QList<tagWINDOW_CONFIG>& windows,
                             const QJsonObject& replacedFile)
{
    return {{kDevicesKey, writeCameras(cameras, replacedFile.value(kDevicesKey).toObject())},
            {kPoolKey, replacedFile.value(kPoolKey).toObject()},
            {kWindowsKey, writeWindows(windows)}};
}

bool SetCameraFileFolder(QJsonObject& root, const QString& camera, const QString& folder)
{
    QJsonObject entries = root.value(kDevicesKey).toObject();
    QJsonObject entry = entries.value(camera).toObject();
    if (entry.isEmpty())
        return false;
    entry.insert(kFolderKey, folder);
    entries.insert(camera, entry);
    root.insert(kDevicesKey, entries);
    return true;
}
