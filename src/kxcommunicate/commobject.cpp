#include "kxcommunicate/commobject.h"

#include "kxcommunicate/commthread.h"
#include "kxcommunicate/globalcommunicate.h"

namespace {

constexpr int kInvalidChannelQueueLimit = 128;

} // namespace

CCommObject::CCommObject(std::shared_ptr<CCommRecord> record, CCommThread* thread)
    : m_pConfig(std::move(record)), m_strName(m_pConfig->Get().name.toUtf8()), m_pThread(thread)
{
    moveToThread(thread);

    // Queued even on the communication thread: a host that makes a request from a callback must not
    // pull the device from under the step that called it.
    connect(this, &CCommObject::doOpen, this, &CCommObject::slotDoOpenComm, Qt::QueuedConnection);
    connect(this, &CCommObject::doClose, this, &CCommObject::slotDoCloseComm, Qt::QueuedConnection);
    connect(this, &CCommObject::doDel, this, &CCommObject::slotDoDelComm, Qt::QueuedConnection);
}

CCommObject::~CCommObject()
{
    m_pThread->RemoveComm(this);
}

void CCommObject::Del()
{
    QMutexLocker lock(&m_mutexDel);
    emit doDel();
}

void CCommObject::PushFrame(quint32 cmd, const char* data, int len, pfnCommCallback callback,
                            void* context)
{
    const QByteArray bytes = data && len > 0 ? QByteArray(data, len) : QByteArray();

    QMutexLocker lock(&m_mutexSend);
    if (IsValid() || m_queueSend.size() <= kInvalidChannelQueueLimit)
        m_queueSend.enqueue({cmd, bytes, callback, context});
}

std::optional<tagCOMM_SEND> CCommObject::PopFrame()
{
    QMutexLocker lock(&m_mutexSend);
    if (m_queueSend.isEmpty())
        return std::nullopt;
    return m_queueSend.dequeue();
}

void CCommObject::slotDoDelComm()
{
    // Let go of the port now: a successor's open request may come ahead of the deletion.
    slotDoCloseComm();

    QMutexLocker lock(&m_mutexDel);
    m_pThread->Discard(this);
}

ICommCallback& CCommObject::host()
{
    return *g_pGlobalCommunicate->m_pCommCallback;
}

bool CCommObject::takeTurn(QElapsedTimer& timer, int intervalMs)
{
    if (intervalMs == 0 || timer.elapsed() < intervalMs)
        return false;
    timer.start();
    return true;
}
