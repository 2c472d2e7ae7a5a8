/*
 * Runs a station against the loaded library within the test's own process. Construction installs
 * the plug-ins and resolves the two exports. The configure functions write JSON files, and those
 * for cameras and channels then list the names in the settings as enabled. Both init overloads end
 * in the same resolved pointer.
 */
#include "support/livestation.h"

#include <QJsonArray>

LiveStation::LiveStation()
{
    installPlugin("testcamera", "plugins/kxCam_100d", &cameras);
    installPlugin("testcamera", "plugins/kxCam_140d", &cameras);
    installPlugin("testalgorithm", "plugins/kxAlgorithmd", &algorithm);

    // Letting this object go does not unload the library, so the two pointers stay valid after the
    // constructor.
    QLibrary library(libraryFile());
    m_init = reinterpret_cast<pfnCoreCtrlInit>(library.resolve("Lib_CoreCtrl_Init"));
    m_free = reinterpret_cast<pfnCoreCtrlFree>(library.resolve("Lib_CoreCtrl_Free"));
    if (!m_init || !m_free)
        qFatal("%s", qUtf8Printable(library.errorString()));
}

LiveStation::~LiveStation()
{
    // Runs before the members are destroyed, so both scripts are still there for calls made while
    // freeing.
    free();
}

QString LiveStation::libraryFile()
{
    return KX_LIBRARY_FILE;
}

void LiveStation::configureThreads(int count) const
{
    writeJson("config/corectrl.json", {{"core_setting", QJsonObject{{"image_threads", count}}}});
}

void LiveStation::configureCameras(const QByteArray& devices, const QByteArray& windows) const
{
    write("config/camera.json",
          R"({"devices": {)" + devices + R"(}, "windows": {)" + windows + "}}");
    // The names come from parsing the file just written: the text "Top": {} enables Top.
    enable("enable_cameras", readJson("config/camera.json").value("devices").toObject().keys());
}

void LiveStation::configureChannels(const QByteArray& entries) const
{
    write("config/communicate.json", R"({"COM": [)" + entries + "]}");
    const QJsonArray channels = readJson("config/communicate.json").value("COM").toArray();
    QStringList names;
    for (const QJsonValue& channel : channels)
        names.append(channel["name"].toString());
    enable("enable_devices", names);
}

void LiveStation::enable(const QString& list, const QStringList& names) const
{
    // Starting from the stored object keeps the list that the other configure function wrote.
    QJsonObject user = readJson("settings/app.json").value("user").toObject();
    user.insert(list, QJsonArray::fromStringList(names));
    writeJson("settings/app.json", {{"user", user}});
}

ICoreCtrl* LiveStation::init(IGuiCallback* host)
{
    tagCORECTRL_INI_SETTING setting = {host, hostPaths()};
    return init(&setting);
}

ICoreCtrl* LiveStation::init(tagCORECTRL_INI_SETTING* setting) const
{
    return static_cast<ICoreCtrl*>(m_init(setting));
}
