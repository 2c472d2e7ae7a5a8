#pragma once

#include "kxbase/communicatemodule.h"
#include "kxcommunicate/commrecord.h"
#include "kxcommunicate/commsend.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>

#include <memory>
#include <optional>

class CCommThread;

/// A channel. It is built on any thread, and then lives and dies on the communication thread, as do
/// the ports and sockets that are its children. Other threads only make requests.
///
/// The host can write any state and type into the record, so neither proves that a device exists.
class CCommObject : public QObject
{
    Q_OBJECT

public:
    /// Register the finished channel with CCommThread::AddComm.
    CCommObject(std::shared_ptr<CCommRecord> record, CCommThread* thread);
    ~CCommObject() override;

    // Requests, from any thread. They are carried out between two ticks, in the order made.
    void Open() { emit doOpen(); }
    void Close() { emit doClose(); }
    void Del();

    /// Queues a copy of the bytes, from any thread. They wait until the channel is open.
    void PushFrame(quint32 cmd, const char* data, int len, pfnCommCallback callback, void* context);

    /// False for a channel that can never work.
    virtual bool IsValid() const { return true; }

    /// One step of work, at every tick. 0 when the channel could do nothing.
    virtual int Actions() = 0;

    emCommState GetState() const { return m_pConfig->Get().state; }

signals:
    void doOpen();
    void doClose();
    void doDel();

protected slots:
    virtual void slotDoOpenComm() {}
    virtual void slotDoCloseComm() {}
    virtual void slotDoDelComm();

protected:
    /// Takes the oldest queued item.
    std::optional<tagCOMM_SEND> PopFrame();

    static ICommCallback& host();

    /// Whether a periodic packet is due; if so, its timer starts over. An interval of 0 never is.
    static bool takeTurn(QElapsedTimer& timer, int intervalMs);

    const std::shared_ptr<CCommRecord> m_pConfig;
    const QByteArray m_strName; ///< The record's name, which never changes, as UTF-8.
    CCommThread* const m_pThread;

private:
    /// Held while a delete request is being made. The emit goes on using this object after it has
    /// queued the request, by when the communication thread may be carrying it out.
    QMutex m_mutexDel;

    QMutex m_mutexSend; // Guards m_queueSend.
    QQueue<tagCOMM_SEND> m_queueSend;
};
