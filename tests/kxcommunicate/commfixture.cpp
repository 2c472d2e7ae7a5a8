#include "kxcommunicate/commfixture.h"

#include "kxcommunicate/commthread.h"

#include <QTimer>
#include <QtEndian>

namespace {

QByteArray bytes(const uchar* data, uint length)
{
    return {reinterpret_cast<const char*>(data), static_cast<int>(length)};
}

} // namespace

QByteArray packetEvent(const QString& channel, uint cmd, const QByteArray& data)
{
    return QString("packet %1 on %2: ").arg(cmd).arg(channel).toUtf8() + data;
}

QByteArray dataEvent(const QString& channel, uint cmd, const QByteArray& data)
{
    return QString("data %1 on %2: ").arg(cmd).arg(channel).toUtf8() + data;
}

QByteArray inputsEvent(uint oldInputs, uint newInputs)
{
    return QString("inputs %1 to %2").arg(oldInputs).arg(newInputs).toUtf8();
}

QByteArray doneEvent(uint cmd, const QByteArray& reply)
{
    return QString("done %1: ").arg(cmd).toUtf8() + reply;
}

QByteArray padded(const QByteArray& data)
{
    return controllerPacket(0, data).right(16);
}

QByteArray triggerCount(quint16 count)
{
    QByteArray data = padded({});
    qToBigEndian(count, data.data() + 6);
    return data;
}

void RecordingHost::complete(quint32 cmd, const uchar* data, int len, void* host)
{
    EXPECT_EQ(data == nullptr, len == 0);
    static_cast<RecordingHost*>(host)->add(doneEvent(cmd, bytes(data, len)));
}

void RecordingHost::ITriggerSignal(bool triggered)
{
    EXPECT_TRUE(triggered);
    add(kTriggerEvent);
}

void RecordingHost::IPacketReceived(const char* channel, uint cmd, const uchar* data, uint length)
{
    add(packetEvent(channel, cmd, bytes(data, length)));
}

void RecordingHost::ICommEvent(uint /*event*/, void* /*data*/, uint /*length*/)
{
    ADD_FAILURE() << "Nothing calls ICommEvent";
}

void RecordingHost::IIoInputChanged(uint oldInputs, uint newInputs)
{
    add(inputsEvent(oldInputs, newInputs));
}

void RecordingHost::IDataReceived(const char* channel, uint cmd, const uchar* data, uint length)
{
    add(dataEvent(channel, cmd, bytes(data, length)));
}

int RecordingHost::IGetHeartbeatValue()
{
    if (onHeartbeat)
        onHeartbeat();
    return kHeartbeatValue;
}

bool RecordingHost::heard(const QByteArray& event) const
{
    const Events all = events.all();
    return std::find(all.begin(), all.end(), event) != all.end();
}

QByteArray RecordingHost::stream(const QString& channel) const
{
    const QByteArray prefix = dataEvent(channel, 0, {});
    QByteArray joined;
    for (const QByteArray& event : events.all()) {
        if (event.startsWith(prefix))
            joined += event.mid(prefix.size());
    }
    return joined;
}

void RecordingHost::add(const QByteArray& event)
{
    events.add(event);
    if (onEvent)
        onEvent(event);
}

QJsonObject CommFixture::entry(emCommType type, const QString& name, QJsonObject settings)
{
    settings.insert("type", type);
    settings.insert("name", name);
    return settings;
}

QJsonObject CommFixture::serverEntry(const QString& name, int port, const QString& address)
{
    return entry(emCommTcpServer, name, {{"listen_port", port}, {"listen_address", address}});
}

void CommFixture::start(const QJsonArray& entries, const QStringList& disabled)
{
    QJsonArray enabled;
    for (const QJsonValue& each : entries) {
        if (!disabled.contains(each["name"].toString()))
            enabled.append(each["name"]);
    }
    station.writeJson("config/communicate.json", {{"COM", entries}});
    station.writeJson("settings/app.json", {{"user", QJsonObject{{"enable_devices", enabled}}}});
    comm = module();
}

ICommunicate* CommFixture::module()
{
    const tagCOMMUNICATE_INI_SETTING setting = {station.hostPaths(), &host};
    return Lib_Communicate_Init(&setting);
}

tagCOMM_CONFIG CommFixture::config(const QString& name)
{
    tagCOMM_CONFIG record;
    EXPECT_TRUE(module()->IGetCommConfig(name, &record));
    return record;
}

bool CommFixture::reaches(const QString& name, emCommState state)
{
    return eventually([&] { return config(name).state == state; });
}

bool CommFixture::hears(const QByteArray& event)
{
    return eventually([&] { return host.heard(event); });
}

void CommFixture::send(const QString& name, quint32 cmd, const QByteArray& data)
{
    const QByteArray utf8 = name.toUtf8();
    const tagCOMM_REQUEST request = {utf8.constData(), cmd, RecordingHost::complete, &host};
    module()->ISendFrame(&request, data.constData(), data.size());
}

void CommFixture::enableAndOpen(const QString& name)
{
    comm->ISetCommEnabled(name, true);
    ASSERT_TRUE(comm->IOpenComm(name));
}

void CommFixture::settle()
{
    // A new channel is last in line, for requests and in the tick. A client session shows both: a
    // request closes it, and once it is enabled its step arms it.
    const tagCOMM_CONFIG probe = {emCommTcpClientSession, 0, "probe"};
    ASSERT_TRUE(comm->ISetCommConfig(probe.name, &probe, true));
    comm->ICloseComm(probe.name);
    ASSERT_TRUE(reaches(probe.name, emCommStateClosed));
    comm->ISetCommEnabled(probe.name, true);
    ASSERT_TRUE(reaches(probe.name, emCommStateWaiting));
    comm->IDeleteComm(probe.name);
}

void CommFixture::closeInsideCallback(const QString& name)
{
    module()->ICloseComm(name);
    EXPECT_TRUE(reaches(name, emCommStateClosed));
}

void CommFixture::runEventLoop()
{
    QEventLoop loop;
    QTimer::singleShot(3 * CCommThread::kTickMs, &loop, &QEventLoop::quit);
    loop.exec();
}
