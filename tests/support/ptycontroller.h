#pragma once

#include "support/recorded.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

/// The 24 bytes of a packet, its data padded with zeros.
QByteArray controllerPacket(char cmd, const QByteArray& data = {});

/// A controller at the far end of a pseudo-terminal. A thread of its own reads the packets that a
/// serial channel writes, and answers them.
class PtyController
{
public:
    /// Gives the bytes to send in reply to a packet, if any. Called on the controller's thread.
    using Answer = std::function<QByteArray(const QByteArray& packet)>;

    static QByteArray echo(const QByteArray& packet) { return packet; }
    static QByteArray silence(const QByteArray& /*packet*/) { return {}; }

    explicit PtyController(Answer answer = silence);
    ~PtyController();
    Q_DISABLE_COPY_MOVE(PtyController)

    /// The name for the serial channel. It stays the same when the controller is plugged in again.
    QString path() const { return m_directory.filePath("tty"); }

    /// Sends bytes unasked.
    void send(const QByteArray& bytes) const;

    /// The device vanishes, as when its cable is pulled.
    void unplug();
    void plugIn();

    Recorded<QByteArray> packets; ///< All that it has received.

private:
    void serve();

    const Answer m_answer;
    QTemporaryDir m_directory;
    int m_master = -1;
    int m_slave = -1; ///< Held open, or the master would hang up whenever the channel is closed.
    std::atomic<bool> m_serving{false};
    std::thread m_thread;
};
