#include "kxcommunicate/commtcpclient.h"

#include "kxbase/logging.h"
#include "kxcommunicate/ipv4address.h"

#include <QTime>

QByteArray CCommTcpClient::BuildHello() const
{
    return QTime::currentTime().toString("hh::mm::ss").toUtf8() + m_strName + " : hello";
}

void CCommTcpClient::slotDoOpenComm()
{
    const tagCOMM_CONFIG config = m_pConfig->Get();
    const std::optional<QHostAddress> address = ParseIPv4Address(config.host_address);
    if (!address) {
        qCWarning(lcComm, "CCommTcpClient::slotDoOpenComm\nInvalid host IP address - %s",
                  qUtf8Printable(config.host_address));
        return;
    }
    if (config.host_port < 0 || config.host_port > kMaxTcpPort) {
        qCWarning(lcComm, "CCommTcpClient::slotDoOpenComm\nInvalid host port - %d",
                  config.host_port);
        return;
    }

    // A socket that exists is connecting or connected. Asking it again would raise an error.
    if (!m_pSocket)
        connectTo(*address, static_cast<quint16>(config.host_port));
    else if (isConnected())
        m_pConfig->SetState(emCommStateOpened);
}

void CCommTcpClient::connectTo(const QHostAddress& address, quint16 port)
{
    m_pSocket = new QTcpSocket(this);
    connect(m_pSocket, &QTcpSocket::connected, this, &CCommTcpClient::slotConnected);
    connect(m_pSocket, &QTcpSocket::disconnected, this, &CCommTcpClient::slotDisconnected);
    connect(m_pSocket, &QTcpSocket::errorOccurred, this, &CCommTcpClient::slotErrorHandler);
    connect(m_pSocket, &QTcpSocket::readyRead, this, &CCommTcpClient::slotDataReceived);
    m_pSocket->connectToHost(address, port);
}

void CCommTcpClient::slotConnected()
{
    qCDebug(lcComm, "CCommTcpClient::slotConnected");
    beginConnection();
}

void CCommTcpClient::slotDisconnected()
{
    qCDebug(lcComm, "CCommTcpClient::slotDisconnected");
    slotDoCloseComm();
}

void CCommTcpClient::slotErrorHandler(QAbstractSocket::SocketError error)
{
    constexpr char kPrefix[] = "CCommTcpClient::slotErrorHandler\nCCommTcpClient : SOCKET ERROR - ";
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        qCWarning(lcComm, "%sConnection refused", kPrefix);
        break;
    case QAbstractSocket::RemoteHostClosedError:
        qCCritical(lcComm, "%sRemote host closed", kPrefix);
        break;
    case QAbstractSocket::HostNotFoundError:
        qCCritical(lcComm, "%sHost not found", kPrefix);
        break;
    case QAbstractSocket::AddressInUseError:
        qCCritical(lcComm, "%sAddress is already in use", kPrefix);
        break;
    default:
        break;
    }
    slotDoCloseComm();
}

void CCommTcpClient::slotDataReceived()
{
    deliverReceived();
}
