#pragma once

#include "kxbase/communicatemodule.h"
#include "support/plugins/ioctrlscript.h"
#include "support/plugins/usbhidscript.h"
#include "support/ptycontroller.h"
#include "support/tcppeer.h"
#include "support/testing.h"

#include <QJsonArray>

/// What a host was told, one line each. The functions below spell them.
using Events = std::vector<QByteArray>;

inline const QByteArray kTriggerEvent = "trigger";
QByteArray packetEvent(const QString& channel, uint cmd, const QByteArray& data);
QByteArray dataEvent(const QString& channel, uint cmd, const QByteArray& data);
QByteArray inputsEvent(uint oldInputs, uint newInputs);
QByteArray doneEvent(uint cmd, const QByteArray& reply = {}); ///< A completion callback.

/// The 16 data bytes of a packet that begin so.
QByteArray padded(const QByteArray& data);

/// The data of a trigger reply.
QByteArray triggerCount(quint16 count);

class RecordingHost : public ICommCallback
{
public:
    static constexpr int kHeartbeatValue = 0x7ABCD;

    /// A completion callback, for a context that is a RecordingHost.
    static void complete(quint32 cmd, const uchar* data, int len, void* host);

    void ITriggerSignal(bool triggered) override;
    void IPacketReceived(const char* channel, uint cmd, const uchar* data, uint length) override;
    void ICommEvent(uint event, void* data, uint length) override;
    void IIoInputChanged(uint oldInputs, uint newInputs) override;
    void IDataReceived(const char* channel, uint cmd, const uchar* data, uint length) override;
    int IGetHeartbeatValue() override;

    bool heard(const QByteArray& event) const;

    /// All the bytes that have come over a TCP channel.
    QByteArray stream(const QString& channel) const;

    Recorded<QByteArray> events;

    /// These run inside the callbacks, once those are recorded. Set them before the start, or
    /// while nothing is reported and ahead of a settle.
    std::function<void(const QByteArray& event)> onEvent;
    std::function<void()> onHeartbeat;

private:
    void add(const QByteArray& event);
};

/// The communication module in a station of its own.
class CommFixture : public testing::Test
{
protected:
    void TearDown() override { Lib_Communicate_Free(); }

    void installUsb() { station.installPlugin("testusbhid", "plugins/usbhid", &usb); }
    void installIo() { station.installPlugin("testioctrl", "plugins/kxIoCtrld", &io); }

    /// An entry of communicate.json.
    static QJsonObject entry(emCommType type, const QString& name, QJsonObject settings = {});
    static QJsonObject serverEntry(const QString& name, int port,
                                   const QString& address = "127.0.0.1");

    /// Starts the module with these entries, all enabled but the ones named.
    void start(const QJsonArray& entries = {}, const QStringList& disabled = {});

    /// The module as a callback can reach it, even before start has returned.
    ICommunicate* module();

    tagCOMM_CONFIG config(const QString& name);
    [[nodiscard]] bool reaches(const QString& name, emCommState state);
    [[nodiscard]] bool hears(const QByteArray& event);

    /// Queues a request whose completion the host records.
    void send(const QString& name, quint32 cmd, const QByteArray& data = {});

    /// For a channel that was started disabled, so that its first step finds all that was queued.
    void enableAndOpen(const QString& name);

    /// Returns when the requests made so far are carried out and each channel has had a step since.
    void settle();

    /// For a callback: closes the channel, and runs the event loop until that has been done.
    void closeInsideCallback(const QString& name);

    /// For a callback: runs an event loop of its own for a few ticks, as a message box would.
    /// Unlike the loop above, it carries out a deleteLater.
    static void runEventLoop();

    TestStation station;
    UsbHidScript usb;
    IoCtrlScript io;
    RecordingHost host;
    ICommunicate* comm = nullptr;
};
