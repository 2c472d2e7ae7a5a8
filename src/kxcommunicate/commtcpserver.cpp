#include "kxcommunicate/commtcpserver.h"

#include "kxbase/logging.h"
#include "kxcommunicate/commtcpclientsession.h"
#include "kxcommunicate/communicate.h"
#include "kxcommunicate/ipv4address.h"

/// Remembers its peer. A plain socket forgets it when the client leaves, which may be before the
/// server's next step, and with bytes still to be delivered.
class QAcceptedSocket : public QTcpSocket
{
public:
    QAcceptedSocket(qintptr descriptor, QObject* parent) : QTcpSocket(parent)
    {
        QTcpSocket::setSocketDescriptor(descriptor);
        m_strAddress = PeerAddressText(peerAddress());
        m_nPort = peerPort();
    }

    QString m_strAddress;
    quint16 m_nPort = 0;
    int m_nTicksHeld = 0;
};

namespace {

constexpr int kMinListenPort = 1025;

/// How long a connection waits for a session that is busy. When its client has come straight back,
/// Qt sees the close of the old connection only a pass or two later.
constexpr int kMaxTicksHeld = 5;

/// A server whose pending connections are QAcceptedSockets.
class QAcceptingServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        addPendingConnection(new QAcceptedSocket(descriptor, this));
    }
};

/// The client session that expects this peer, or null.
CCommTcpClientSession* sessionFor(const QAcceptedSocket& socket)
{
    tagCOMM_CONFIG config;
    if (!g_pCommunicate->IGetCommConfig(socket.m_strAddress, &config)
        || config.type != emCommTcpClientSession
        || (config.client_port != 0 && config.client_port != socket.m_nPort))
        return nullptr;

    // The record may have been given its type after the channel was made.
    return qobject_cast<CCommTcpClientSession*>(g_pCommunicate->FindComm(socket.m_strAddress));
}

std::optional<QHostAddress> parseListenAddress(const QString& text)
{
    return text == "*" ? QHostAddress(QHostAddress::Any) : ParseIPv4Address(text);
}

} // namespace

int CCommTcpServer::Actions()
{
    if (GetState() != emCommStateOpened || !m_pServer)
        return 0;

    // Qt stops accepting when an accept fails, as it does while descriptors are short.
    m_pServer->resumeAccepting();

    if (m_pServer->hasPendingConnections())
        m_listHeld.append(static_cast<QAcceptedSocket*>(m_pServer->nextPendingConnection()));
    for (QAcceptedSocket* socket : std::exchange(m_listHeld, {}))
        handOver(socket);
    return 1;
}

void CCommTcpServer::handOver(QAcceptedSocket* socket)
{
    CCommTcpClientSession* session = sessionFor(*socket);
    if (session && session->SetSocket(socket))
        connect(this, &CCommTcpServer::doDropClients, socket, &QTcpSocket::abort);
    else if (session && session->IsBusy() && ++socket->m_nTicksHeld <= kMaxTicksHeld)
        m_listHeld.append(socket);
    else
        socket->deleteLater();
}

void CCommTcpServer::slotDoOpenComm()
{
    const tagCOMM_CONFIG config = m_pConfig->Get();
    const std::optional<QHostAddress> address = parseListenAddress(config.listen_address);
    if (!address) {
        qCWarning(lcComm, "CCommTcpServer::slotDoOpenComm\nInvalid host IP address - %s",
                  qUtf8Printable(config.listen_address));
        m_pConfig->SetState(emCommStateDisabled);
        return;
    }
    if (config.listen_port < kMinListenPort || config.listen_port > kMaxTcpPort) {
        qCCritical(lcComm, "CCommTcpServer::slotDoOpenComm\nInvalid listening port : %d",
                   config.listen_port);
        m_pConfig->SetState(emCommStateDisabled);
        return;
    }

    m_pConfig->Arm();
    if (m_pServer && m_pServer->isListening())
        m_pConfig->SetState(emCommStateOpened);
    else
        listen(*address, static_cast<quint16>(config.listen_port));
}

void CCommTcpServer::listen(const QHostAddress& address, quint16 port)
{
    if (!m_pServer)
        m_pServer = new QAcceptingServer(this);

    if (!m_pServer->listen(address, port)) {
        qCCritical(lcComm, "CCommTcpServer::slotDoOpenComm\nCould not start server. Error: %s",
                   qUtf8Printable(m_pServer->errorString()));
        return;
    }
    m_pConfig->SetState(emCommStateOpened);
    qCDebug(lcComm, "CCommTcpServer::slotDoOpenComm\nServer started listening on port %d", port);
}

void CCommTcpServer::slotDoCloseComm()
{
    if (QTcpServer* server = std::exchange(m_pServer, nullptr)) {
        m_listHeld.clear();
        server->close();
        server->deleteLater();
        emit doDropClients();
    }
    m_pConfig->SetState(emCommStateClosed);
}
