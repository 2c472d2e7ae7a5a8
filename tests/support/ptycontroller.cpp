/*
 * Acts as a serial controller on one end of a pseudo-terminal, with a link of fixed name leading
 * to the other. plugIn opens the pair and starts the thread; serve gathers bytes, cuts packets out
 * of them and sends the answers; unplug stops the thread and removes the rest.
 */
#include "support/ptycontroller.h"

#include <QFile>

#include <numeric>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

constexpr int kPacketSize = 24;
constexpr int kDataSize = 16;
constexpr int kPollMs = 5;

/// Takes the first whole packet out of the bytes, with whatever is in front of it.
QByteArray takePacket(QByteArray& bytes)
{
    const int start = bytes.indexOf("\xCA\x01");
    if (start < 0 || bytes.size() < start + kPacketSize)
        return {};
    const QByteArray packet = bytes.mid(start, kPacketSize);
    bytes.remove(0, start + kPacketSize);
    return packet;
}

} // namespace

QByteArray controllerPacket(char cmd, const QByteArray& data)
{
    const QByteArray body = cmd + data.leftJustified(kDataSize, '\0', true);
    // The low byte of the sum over the command and its data: command 1 with the data bytes 2 and 3
    // gives 6.
    const auto checksum = static_cast<char>(std::accumulate(body.begin(), body.end(), 0));
    return QByteArray::fromHex("CA01001414EB") + checksum + body;
}

PtyController::PtyController(Answer answer) : m_answer(std::move(answer))
{
    plugIn();
}

PtyController::~PtyController()
{
    unplug();
}

void PtyController::plugIn()
{
    termios raw = {};
    // Raw mode keeps the terminal from echoing or translating the bytes of a packet.
    cfmakeraw(&raw);
    char name[64] = {};
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0 || !QFile::link(name, path()))
        qFatal("Can't make a pseudo-terminal");

    // Set before the thread starts, or serve could end at once.
    m_serving = true;
    m_thread = std::thread([this] { serve(); });
}

void PtyController::unplug()
{
    // Lets the destructor follow an unplug by the test without closing anything twice.
    if (!m_serving.exchange(false))
        return;
    // The thread must be done before the descriptor it polls is closed.
    m_thread.join();
    QFile::remove(path());
    close(m_slave);
    close(m_master);
}

void PtyController::send(const QByteArray& bytes) const
{
    if (write(m_master, bytes.constData(), bytes.size()) != bytes.size())
        qFatal("Can't write to the pseudo-terminal");
}

void PtyController::serve()
{
    QByteArray received;
    while (m_serving) {
        pollfd readable = {m_master, POLLIN, 0};
        if (poll(&readable, 1, kPollMs) <= 0)
            continue;

        char bytes[4096];
        received.append(bytes, qMax<int>(0, read(m_master, bytes, sizeof bytes)));
        // One read may bring several packets or part of one; an unfinished packet waits in
        // received for more bytes.
        for (QByteArray packet; !(packet = takePacket(received)).isEmpty();) {
            packets.add(packet);
            send(m_answer(packet));
        }
    }
}
