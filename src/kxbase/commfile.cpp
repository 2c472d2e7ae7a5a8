#include "kxbase/commfile.h"

#include <QJsonArray>

#include <algorithm>

namespace {

constexpr char kEntriesKey[] = "COM";
constexpr char kTypeKey[] = "type";
constexpr char kNameKey[] = "name";

constexpr qint32 kDefaultBaudRate = 9600;
constexpr qint32 kDefaultProductId = 0x5710;
constexpr qint32 kDefaultVendorId = 0x0483;
constexpr qint32 kDefaultTcpPort = 9040;

/// Calls visit(key, field, value when missing, whether this type saves it) for every setting.
template <typename Config, typename Visitor>
void forEachSetting(Config& config, Visitor visit)
{
    const bool packets = config.type == emCommSerialPort || config.type == emCommUsbPort;
    const bool client = config.type == emCommTcpClient;
    const bool server = config.type == emCommTcpServer;
    const bool session = config.type == emCommTcpClientSession;

    visit("bound", config.bound, kDefaultBaudRate, packets);
    visit("trigger_interval", config.trigger_interval, 0, packets);
    visit("meterdecode_interval", config.meterdecode_interval, 0, packets);
    visit("usb_pid", config.usb_pid, kDefaultProductId, packets);
    visit("usb_vid", config.usb_vid, kDefaultVendorId, packets);
    visit("heart_beat_interval", config.heart_beat_interval, 0, packets || client);
    visit("host_address", config.host_address, "127.0.0.1", client);
    visit("host_port", config.host_port, kDefaultTcpPort, client);
    visit("listen_address", config.listen_address, "*", server);
    visit("listen_port", config.listen_port, kDefaultTcpPort, server);
    visit("max_session", config.max_session, 0, server);
    visit("client_port", config.client_port, 0, session);
}

qint32 valueOr(const QJsonValue& value, qint32 missing)
{
    return value.toInt(missing);
}

QString valueOr(const QJsonValue& value, const char* missing)
{
    return value.toString(missing);
}

tagCOMM_CONFIG entryFromJson(const QJsonObject& entry)
{
    tagCOMM_CONFIG config;
    config.type = static_cast<emCommType>(entry.value(kTypeKey).toInt(emCommSerialPort));
    config.name = entry.value(kNameKey).toString();
    forEachSetting(config, [&](const char* key, auto& field, auto missing, bool /*saved*/) {
        field = valueOr(entry.value(key), missing);
    });
    return config;
}

QJsonObject entryToJson(const tagCOMM_CONFIG& config)
{
    QJsonObject entry = {{kTypeKey, static_cast<int>(config.type)}, {kNameKey, config.name}};

    // An unknown type may be a slip of the finger for any of the others.
    const bool unknown = config.type < emCommSerialPort || config.type > emCommTcpClientSession;
    forEachSetting(config, [&](const char* key, const auto& field, auto /*missing*/, bool saved) {
        if (saved || unknown)
            entry.insert(key, field);
    });
    return entry;
}

} // namespace

QList<tagCOMM_CONFIG> CommFileFromJson(const QJsonObject& root)
{
    QList<tagCOMM_CONFIG> configs;
    const QJsonArray entries = root.value(kEntriesKey).toArray();
    for (const QJsonValue& entry : entries) {
        if (entry.isObject())
            configs.append(entryFromJson(entry.toObject()));
    }
    return configs;
}

QJsonObject CommFileToJson(QList<tagCOMM_CONFIG> configs)
{
    std::stable_sort(configs.begin(), configs.end(),
                     [](const auto& left, const auto& right) { return left.name < right.name; });

    QJsonArray entries;
    for (const tagCOMM_CONFIG& config : configs)
        entries.append(entryToJson(config));
    return {{kEntriesKey, entries}};
}
