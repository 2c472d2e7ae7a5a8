#pragma once

#include "kxcommunicate/commobject.h"

#include <QTcpServer>

/// Listens, and hands each connection to the client session that is named after its peer. It
/// carries no data itself.
class CCommTcpServer : public CCommObject
{
    Q_OBJECT

public:
    using CCommObject::CCommObject;

    /// Hands over, or drops, at most one connection.
    int Actions() override;

signals:
    /// Ends the connections that were handed over. Their sockets belong to the client sessions.
    void doDropClients();

protected slots:
    void slotDoOpenComm() override;
    void slotDoCloseComm() override;

private:
    void listen(const QHostAddress& address, quint16 port);

    QTcpServer* m_pServer = nullptr; ///< A child; null while closed.
};
