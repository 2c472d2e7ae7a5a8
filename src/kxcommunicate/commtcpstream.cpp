#include "kxcommunicate/commtcpstream.h"

#include "kxcommunicate/commthread.h"

int CCommTcpStream::Actions()
{
    if (GetState() != emCommStateOpened || !isConnected())
        return 0;

    // The peer reads slowly. What the socket holds would be lost in a close: it isn't sent yet.
    if (m_pSocket->bytesToWrite() > 0)
        return 1;

    m_lastSend.Complete();
    if (!isConnected()) // The callback has run the event loop, and a close came in.
        return 0;

    if (const auto item = PopFrame()) {
        if (!WriteData(item->data))
            return 0;
        m_lastSend = *item;
    }
    return 1;
}

bool CCommTcpStream::WriteData(const QByteArray& bytes)
{
    if (m_pSocket->write(bytes) != bytes.size())
        slotDoCloseComm();

    // A flush that writes nothing is no failure. One that fails reports an error, which closes.
    if (m_pSocket)
        m_pSocket->flush();
    return m_pSocket != nullptr;
}

void CCommTcpStream::slotDoCloseComm()
{
    if (QTcpSocket* socket = std::exchange(m_pSocket, nullptr)) {
        socket->disconnect(this);
        socket->close();
        m_pThread->Discard(socket);
    }
    m_pConfig->SetState(emCommStateClosed);
}

bool CCommTcpStream::isConnected() const
{
    return m_pSocket && m_pSocket->state() == QAbstractSocket::ConnectedState;
}

void CCommTcpStream::beginConnection()
{
    m_lastSend = {};
    m_pConfig->SetState(emCommStateOpened);
}

void CCommTcpStream::deliverReceived()
{
    const auto delivering = m_pThread->Delivering();

    // The socket gives no notice of bytes that arrive while the callback runs the event loop.
    while (m_pSocket && m_pSocket->bytesAvailable() > 0) {
        const QByteArray bytes = m_pSocket->readAll();
        logReceived(bytes.size());
        host().IDataReceived(m_strName, 0, reinterpret_cast<const uchar*>(bytes.constData()),
                             static_cast<uint>(bytes.size()));
    }
}
