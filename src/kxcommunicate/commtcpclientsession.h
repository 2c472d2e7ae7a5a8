#pragma once

#include "kxcommunicate/commtcpstream.h"

/// Serves the one client whose address is the record's name, on a connection that a server channel
/// has accepted. While it is enabled it arms itself again after every close.
class CCommTcpClientSession : public CCommTcpStream
{
    Q_OBJECT

public:
    using CCommTcpStream::CCommTcpStream;

    int Actions() override;

    /// Takes the socket over, to be served from the next step on. False unless it waits for one.
    bool SetSocket(QTcpSocket* socket);

    /// Whether it still has a connection.
    bool IsBusy() const { return m_pSocket != nullptr; }

protected slots:
    void slotDoOpenComm() override;

private slots:
    void slotReadyRead();
    void slotBytesWritten(qint64 bytes);
    void slotDisconnect();
    void slotErrorHandle(QAbstractSocket::SocketError error);

private:
    void watchSocket();
    void logReceived(int count) override;
};
