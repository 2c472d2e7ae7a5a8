#pragma once

#include "kxcommunicate/commobject.h"

#include <QTcpSocket>

/// A channel that carries raw bytes over one TCP connection. How it comes by that connection is up
/// to the derived class.
class CCommTcpStream : public CCommObject
{
    Q_OBJECT

public:
    using CCommObject::CCommObject;

    /// Once the last item has left the socket, tells its sender and writes the next.
    int Actions() override;

protected slots:
    void slotDoCloseComm() override;

protected:
    bool isConnected() const;

    /// Enters the opened state. A notice that is still owed from before is never given.
    void beginConnection();

    /// Gives the host all that the socket holds. The channel may have closed when it returns.
    void deliverReceived();
    virtual void logReceived(int /*count*/) {}

    QTcpSocket* m_pSocket = nullptr; ///< A child; null while closed.

private:
    /// False when it failed, and the channel has closed.
    bool WriteData(const QByteArray& bytes);

    tagCOMM_SEND m_lastSend;
};
