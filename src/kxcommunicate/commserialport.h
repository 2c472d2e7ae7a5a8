#pragma once

#include "kxcommunicate/commframe.h"
#include "kxcommunicate/commobject.h"

#include <QSerialPort>

/// Exchanges packets with a controller on the serial port that has the record's name.
///
/// Any call into the port may report an error, whose handler closes the channel, and any call to
/// the host may run the event loop: look at m_pSerialPort again afterwards.
class CCommSerialPort : public CCommObject
{
    Q_OBJECT

public:
    using CCommObject::CCommObject;

    /// Writes at most one packet: a queued item, else a heartbeat, a trigger poll or a meter poll.
    int Actions() override;

protected slots:
    void slotDoOpenComm() override;
    void slotDoCloseComm() override;

private slots:
    void OnReadyRead();
    void OnBytesWritten(qint64 bytes);
    void OnError(QSerialPort::SerialPortError error);

private:
    static constexpr int kRecvBufSize = 256;

    bool isPortOpen() const { return m_pSerialPort && m_pSerialPort->isOpen(); }
    void createPort();
    void resetExchange();

    bool readyToWrite();
    bool writeItem(const tagCOMM_SEND& item);
    std::optional<tagCOMM_FRAME> takeDueFrame();

    /// False when it failed, and the channel has closed.
    bool WriteFrame(const tagCOMM_FRAME& frame);

    /// False when the port has not taken the packet.
    bool writeAndWait(const tagCOMM_FRAME& frame);

    /// Handles the packets in m_recvBuf. Each leaves it before the host is called, for a callback
    /// that runs the event loop may have the buffer emptied and filled anew.
    void DataAnalysis();
    std::optional<tagCOMM_FRAME> takeReceivedFrame();

    QSerialPort* m_pSerialPort = nullptr; ///< Null while closed.
    bool m_bResourceError = false;        ///< The device may be gone, though the port is open.
    bool m_bWriting = false;              ///< Inside writeAndWait, where the port must stay open.
    bool m_bCloseAfterWrite = false;

    QElapsedTimer m_timeTrigger;
    QElapsedTimer m_timeMeter;
    QElapsedTimer m_timeHeartbeat;

    tagCOMM_SEND m_lastSend;    ///< Awaits its reply until the next write step.
    int m_nWaitTicks = 0;       ///< Until the next write step, unless a packet comes first.
    qint64 m_nBytesToWrite = 0; ///< Handed to the port and not yet confirmed.

    quint16 m_lastTrigger = 0;
    uchar m_recvBuf[kRecvBufSize] = {};
    int m_nRecvLen = 0;
};
