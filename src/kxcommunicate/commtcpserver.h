#pragma once

#include "kxcommunicate/commobject.h"

#include <QTcpServer>

class QAcceptedSocket;

/// Listens, and hands each connection to the client session that is named after its peer. It
/// carries no data itself.
class CCommTcpServer : public CCommObject
{
    Q_OBJECT

public:
    using CCommObject::CCommObject;

    /// Takes at most one new connection, and offers it and those still held to their sessions.
    int Actions() override;

signals:
    /// Ends the connections that were handed over. Their sockets belong to the client sessions.
    void doDropClients();

protected slots:
    void slotDoOpenComm() override;
    void slotDoCloseComm() override;

private:
    void listen(const QHostAddress& address, quint16 port);

    /// Gives the connection to its session, holds it for the next step, or drops it.
    void handOver(QAcceptedSocket* socket);

    QTcpServer* m_pServer = nullptr; ///< A child; null while closed.

    /// The connections whose session was busy, oldest first. They are children of m_pServer.
    QList<QAcceptedSocket*> m_listHeld;
};
