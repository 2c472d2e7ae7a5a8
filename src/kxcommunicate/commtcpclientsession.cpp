#include "kxcommunicate/commtcpclientsession.h"

#include "kxbase/logging.h"

int CCommTcpClientSession::Actions()
{
    m_pConfig->Arm();
    if (GetState() == emCommStateWaiting)
        slotDoOpenComm();
    return CCommTcpStream::Actions();
}

bool CCommTcpClientSession::SetSocket(QTcpSocket* socket)
{
    // A client that comes straight back is here before the step that would have armed us.
    m_pConfig->Arm();
    if (IsBusy() || GetState() != emCommStateWaiting)
        return false;

    socket->setParent(this);
    m_pSocket = socket;
    return true;
}

void CCommTcpClientSession::slotDoOpenComm()
{
    m_pConfig->Arm();
    if (!m_pSocket)
        return;

    if (isConnected()) {
        watchSocket();
        beginConnection();
        qCDebug(lcComm, "%s connected", m_strName.constData());
    }

    // The socket has been reading since it was accepted, and signals nothing twice.
    deliverReceived();
    if (!isConnected())
        slotDoCloseComm();
}

void CCommTcpClientSession::watchSocket()
{
    using Self = CCommTcpClientSession;
    constexpr Qt::ConnectionType kOnce = Qt::UniqueConnection;
    connect(m_pSocket, &QTcpSocket::readyRead, this, &Self::slotReadyRead, kOnce);
    connect(m_pSocket, &QTcpSocket::bytesWritten, this, &Self::slotBytesWritten, kOnce);
    connect(m_pSocket, &QTcpSocket::disconnected, this, &Self::slotDisconnect, kOnce);
    connect(m_pSocket, &QTcpSocket::errorOccurred, this, &Self::slotErrorHandle, kOnce);
}

void CCommTcpClientSession::slotReadyRead()
{
    deliverReceived();
}

void CCommTcpClientSession::logReceived(int count)
{
    qCDebug(lcComm, "CCommTcpClientSession::slotReadyRead\n%d bytes received", count);
}

void CCommTcpClientSession::slotBytesWritten(qint64 bytes)
{
    qCDebug(lcComm, "CCommTcpClientSession::slotBytesWritten\n%lld bytes written", bytes);
}

void CCommTcpClientSession::slotDisconnect()
{
    qCDebug(lcComm, "CCommTcpClientSession::slotDisconnect");
    slotDoCloseComm();
}

void CCommTcpClientSession::slotErrorHandle(QAbstractSocket::SocketError /*error*/)
{
    qCDebug(lcComm, "CCommTcpClientSession::slotErrorHandle");
    slotDoCloseComm();
}
