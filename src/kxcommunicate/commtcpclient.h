#pragma once

#include "kxcommunicate/commtcpstream.h"

/// Connects to the record's host when asked to open. It never reconnects by itself.
class CCommTcpClient : public CCommTcpStream
{
    Q_OBJECT

public:
    using CCommTcpStream::CCommTcpStream;

    /// A greeting with the time and the channel's name.
    QByteArray BuildHello() const;

protected slots:
    void slotDoOpenComm() override;

private slots:
    void slotConnected();
    void slotDisconnected();
    void slotErrorHandler(QAbstractSocket::SocketError error);
    void slotDataReceived();

private:
    void connectTo(const QHostAddress& address, quint16 port);
};
