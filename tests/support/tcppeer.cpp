/*
 * Runs both ends of loopback TCP connections on plain IPv4 sockets. Ports, peers and the listener
 * all start from boundSocket, and portOf reads back what the system picked when the port was 0.
 * Each object owns its descriptor and closes it when destroyed. The listener's socket is
 * non-blocking so that accept can poll, while peers read with a flag that never waits.
 */
#include "support/tcppeer.h"

#include "support/eventually.h"

#include <cerrno>

#include <arpa/inet.h>
#include <unistd.h>

namespace {

sockaddr_in endpoint(const char* address, int port)
{
    return {AF_INET, htons(static_cast<quint16>(port)), {inet_addr(address)}, {}};
}

/// A socket bound to that port, or with 0 to one that the system picks. It shares the port with any
/// other such socket, and with a Qt server, as long as only one of them listens.
int boundSocket(const char* address, int port, int flags = 0)
{
    const int descriptor = socket(AF_INET, SOCK_STREAM | flags, 0);
    const int on = 1;
    // Address reuse has to be set before bind, which is where the system checks whether the port
    // may be shared.
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in local = endpoint(address, port);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        qFatal("Can't bind to %s:%d", address, port);
    return descriptor;
}

int portOf(int descriptor)
{
    sockaddr_in local = {};
    socklen_t size = sizeof local;
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

} // namespace

// On every address, so that a server on "*" finds it free too.
FreePort::FreePort() : m_socket(boundSocket("0.0.0.0", 0)), m_number(portOf(m_socket)) {}

FreePort::~FreePort()
{
    close(m_socket);
}

std::unique_ptr<TcpPeer> TcpPeer::connect(int port, const char* fromAddress, int fromPort)
{
    // The peer owns the descriptor before the connection is tried, so the null return below closes
    // it too.
    auto peer = std::make_unique<TcpPeer>(boundSocket(fromAddress, fromPort));
    const sockaddr_in server = endpoint("127.0.0.1", port);
    if (::connect(peer->m_socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0)
        return nullptr;
    return peer;
}

TcpPeer::~TcpPeer()
{
    close(m_socket);
}

bool TcpPeer::send(const QByteArray& bytes) const
{
    // Without MSG_NOSIGNAL, writing to a connection that is gone would raise SIGPIPE and end the
    // whole test process.
    return ::send(m_socket, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
}

QByteArray TcpPeer::received()
{
    char bytes[65536];
    ssize_t count = 0;
    while ((count = recv(m_socket, bytes, sizeof bytes, MSG_DONTWAIT)) > 0)
        m_received.append(bytes, static_cast<int>(count));
    // A count of 0 means the other end closed in order. A count of -1 with EAGAIN means just that
    // nothing more is waiting; other errors, such as a reset, count as closed.
    if (count == 0 || errno != EAGAIN)
        m_closed = true;
    return m_received;
}

bool TcpPeer::wasClosed()
{
    // The flag changes only while reading, so whatever is waiting is read first and kept for
    // received().
    received();
    return m_closed;
}

void TcpPeer::resetOnClose() const
{
    // Lingering is on with a time of 0 seconds, which makes close drop unsent bytes and send a
    // reset.
    const linger noTime = {1, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &noTime, sizeof noTime);
}

TcpListener::TcpListener(const char* address)
    : m_socket(boundSocket(address, 0, SOCK_NONBLOCK)), m_port(portOf(m_socket))
{
    if (listen(m_socket, SOMAXCONN) != 0)
        qFatal("Can't listen on %s:%d", address, m_port);
}

TcpListener::~TcpListener()
{
    close(m_socket);
}

std::unique_ptr<TcpPeer> TcpListener::accept() const
{
    int descriptor = -1;
    // While no connection waits, accept returns -1 at once, so the condition can be asked again
    // until the time is up.
    if (!eventually([&] { return (descriptor = ::accept(m_socket, nullptr, nullptr)) >= 0; }))
        return nullptr;
    return std::make_unique<TcpPeer>(descriptor);
}
