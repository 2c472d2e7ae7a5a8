#pragma once

/// @file
/// The far end of a TCP channel, on loopback. These are plain sockets, served by the thread that
/// asks: nothing is read until the test looks, so not looking makes a slow reader.

#include <QByteArray>

#include <memory>

/// A free port, kept from other processes while this lives. A server can still listen on it; until
/// one does, connections to it are refused.
class FreePort
{
public:
    FreePort();
    ~FreePort();
    Q_DISABLE_COPY_MOVE(FreePort)

    int number() const { return m_number; }

private:
    const int m_socket;
    int m_number = 0;
};

/// One end of a connection, which it closes when it dies.
class TcpPeer
{
public:
    /// Connects to a port of 127.0.0.1. Null when it is refused.
    static std::unique_ptr<TcpPeer> connect(int port, const char* fromAddress = "127.0.0.1",
                                            int fromPort = 0);

    explicit TcpPeer(int socket) : m_socket(socket) {}
    ~TcpPeer();
    Q_DISABLE_COPY_MOVE(TcpPeer)

    /// False when the connection is gone.
    bool send(const QByteArray& bytes) const;

    /// All that has arrived so far.
    QByteArray received();

    /// Whether the other end has closed.
    bool wasClosed();

    /// Makes the close a reset, as from a peer that has crashed.
    void resetOnClose() const;

private:
    const int m_socket;
    QByteArray m_received;
    bool m_closed = false;
};

/// A server for a TCP client channel to connect to.
class TcpListener
{
public:
    explicit TcpListener(const char* address = "127.0.0.1");
    ~TcpListener();
    Q_DISABLE_COPY_MOVE(TcpListener)

    int port() const { return m_port; }

    /// Waits for the next connection, as `eventually` does. Null when none came.
    std::unique_ptr<TcpPeer> accept() const;

private:
    const int m_socket;
    int m_port = 0;
};
