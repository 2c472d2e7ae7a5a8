#include "kxcommunicate/commserialport.h"

#include "kxbase/logging.h"
#include "kxcommunicate/commthread.h"
#include "libwq/platform.h"

#include <QDateTime>
#include <QSerialPortInfo>
#include <QtMath>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHeartbeatPeriodMs = 1000;
constexpr int kWriteWaitMs = 100;
constexpr int kMaxUnconfirmedBytes = 5 * kFrameSize;

/// A reply that came after the wait would be taken for the next request's. So the wait covers the
/// time that request and reply spend on the wire, and some for the controller to think.
int replyWaitTicks(qint32 baudRate)
{
    constexpr int kBitsPerByte = 10; // With the start bit and the stop bit.
    constexpr int kSpareTicks = 2;
    constexpr int kMinTicks = 5;
    const double wireMs = 2 * kFrameSize * kBitsPerByte * 1000.0 / qMax(baudRate, 1);
    return qMax(kMinTicks, qCeil(wireMs / CCommThread::kTickMs) + kSpareTicks);
}

bool portExists(const QString& name)
{
    if (IsSerialDevicePath(name))
        return true;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    return std::any_of(ports.begin(), ports.end(),
                       [&](const QSerialPortInfo& port) { return port.portName() == name; });
}

} // namespace

void CCommSerialPort::slotDoOpenComm()
{
    if (isPortOpen() && m_bResourceError)
        slotDoCloseComm();

    if (!isPortOpen()) {
        if (!m_pSerialPort)
            createPort();
        if (!m_pSerialPort || !m_pSerialPort->setBaudRate(m_pConfig->Get().bound)
            || !m_pSerialPort->open(QIODevice::ReadWrite) || !m_pSerialPort)
            return;
        resetExchange();
    }
    m_pConfig->SetState(emCommStateOpened);
}

void CCommSerialPort::createPort()
{
    const QString name = m_pConfig->Get().name;
    if (!portExists(name))
        return;

    m_pSerialPort = new QSerialPort(name, this);
    connect(m_pSerialPort, &QSerialPort::readyRead, this, &CCommSerialPort::OnReadyRead);
    connect(m_pSerialPort, &QSerialPort::bytesWritten, this, &CCommSerialPort::OnBytesWritten);
    connect(m_pSerialPort, &QSerialPort::errorOccurred, this, &CCommSerialPort::OnError);
}

void CCommSerialPort::resetExchange()
{
    m_bResourceError = false;
    m_timeTrigger.start();
    m_timeMeter.start();
    m_timeHeartbeat.start();
    m_lastSend = {};
    m_nWaitTicks = 0;
    m_nBytesToWrite = 0;
    m_lastTrigger = 0;
    m_nRecvLen = 0;
}

void CCommSerialPort::slotDoCloseComm()
{
    // Qt goes on to use freed memory if the port is closed from inside its wait for a write.
    if (m_bWriting) {
        m_bCloseAfterWrite = true;
        return;
    }

    if (QSerialPort* port = std::exchange(m_pSerialPort, nullptr)) {
        port->disconnect(this);
        if (port->isOpen())
            port->close();
        m_pThread->Discard(port);
    }
    m_pConfig->SetState(emCommStateClosed);
}

void CCommSerialPort::OnError(QSerialPort::SerialPortError error)
{
    // A time-out comes from WriteFrame's wait, which warns of it.
    if (error == QSerialPort::ResourceError)
        m_bResourceError = true;
    else if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
        slotDoCloseComm();
}

int CCommSerialPort::Actions()
{
    if (!readyToWrite())
        return 0;

    m_lastSend.Complete(); // If it is still owed, its reply has not come in time.
    if (!isPortOpen())     // The callback has run the event loop, and a close came in.
        return 0;

    if (const auto item = PopFrame())
        return writeItem(*item) ? 1 : 0;
    if (const auto frame = takeDueFrame())
        return WriteFrame(*frame) ? 1 : 0;
    return 1;
}

bool CCommSerialPort::readyToWrite()
{
    if (GetState() != emCommStateOpened || !isPortOpen() || m_nBytesToWrite > kMaxUnconfirmedBytes)
        return false;

    // Stop at 0: an idle channel counts for months.
    m_nWaitTicks = qMax(0, m_nWaitTicks - 1);
    return m_nWaitTicks == 0;
}

bool CCommSerialPort::writeItem(const tagCOMM_SEND& item)
{
    m_lastSend = item; // First, as the reply may be delivered while the write waits.

    const tagCOMM_FRAME frame = BuildCommFrame(item);
    if (!WriteFrame(frame))
        return false;
    if (frame.cmd != emCommCmdHeartbeat)
        qCDebug(lcComm, "Write comm time:%lld", QDateTime::currentMSecsSinceEpoch());
    return true;
}

std::optional<tagCOMM_FRAME> CCommSerialPort::takeDueFrame()
{
    const tagCOMM_CONFIG config = m_pConfig->Get();
    if (config.heart_beat_interval != 0 && takeTurn(m_timeHeartbeat, kHeartbeatPeriodMs))
        return BuildHeartbeatFrame(host().IGetHeartbeatValue(), config.heart_beat_interval);
    if (takeTurn(m_timeTrigger, config.trigger_interval))
        return BuildTriggerFrame();
    if (takeTurn(m_timeMeter, config.meterdecode_interval))
        return BuildMeterFrame();
    return std::nullopt;
}

bool CCommSerialPort::WriteFrame(const tagCOMM_FRAME& frame)
{
    if (!m_pSerialPort)
        return false;

    // First, as a reply or a confirmation may be delivered during the write.
    m_nWaitTicks = replyWaitTicks(m_pSerialPort->baudRate());
    m_nBytesToWrite += kFrameSize;

    m_bWriting = true;
    const bool taken = writeAndWait(frame);
    m_bWriting = false;

    if (std::exchange(m_bCloseAfterWrite, false) || !taken)
        slotDoCloseComm();
    return m_pSerialPort != nullptr;
}

bool CCommSerialPort::writeAndWait(const tagCOMM_FRAME& frame)
{
    const qint64 taken = m_pSerialPort->write(reinterpret_cast<const char*>(&frame), kFrameSize);
    if (taken != kFrameSize || !m_pSerialPort->flush() || m_bCloseAfterWrite)
        return false;

    // With nothing outstanding the wait would run its full time.
    if (m_pSerialPort->bytesToWrite() > 0 && !m_pSerialPort->waitForBytesWritten(kWriteWaitMs)
        && !m_bCloseAfterWrite)
        qCWarning(lcComm, "Write Comm Error");
    return true;
}

void CCommSerialPort::OnBytesWritten(qint64 bytes)
{
    m_nBytesToWrite -= bytes;
}

void CCommSerialPort::OnReadyRead()
{
    const auto delivering = m_pThread->Delivering();

    // The port gives no second notice of bytes that didn't fit.
    while (m_pSerialPort && m_pSerialPort->bytesAvailable() > 0) {
        const qint64 count = m_pSerialPort->read(reinterpret_cast<char*>(m_recvBuf) + m_nRecvLen,
                                                 kRecvBufSize - m_nRecvLen);
        if (count < 0) {
            qCWarning(lcComm, "read com error,close com");
            slotDoCloseComm();
            return;
        }

        m_nRecvLen += static_cast<int>(count);
        DataAnalysis();
    }
}

void CCommSerialPort::DataAnalysis()
{
    while (const auto frame = takeReceivedFrame()) {
        m_nWaitTicks = 0;
        if (frame->cmd == emCommCmdTriggerPackage)
            qCDebug(lcComm, "trigger package:%lld", QDateTime::currentMSecsSinceEpoch());
        if (!HandleCommFrame(*frame, m_strName, m_lastTrigger, m_lastSend, host()))
            host().IDataReceived(m_strName, frame->cmd, frame->data, kFrameDataSize);
    }
}

std::optional<tagCOMM_FRAME> CCommSerialPort::takeReceivedFrame()
{
    int consumed = 0;
    const auto frame = FindCommFrame(m_recvBuf, m_nRecvLen, consumed);
    m_nRecvLen -= consumed;
    std::memmove(m_recvBuf, m_recvBuf + consumed, m_nRecvLen);
    return frame;
}
