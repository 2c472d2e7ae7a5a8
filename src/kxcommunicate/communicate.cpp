#include "kxcommunicate/communicate.h"

#include "kxcommunicate/commserialport.h"
#include "kxcommunicate/commtcpclient.h"
#include "kxcommunicate/commtcpclientsession.h"
#include "kxcommunicate/commtcpserver.h"
#include "kxcommunicate/commusbport.h"
#include "kxcommunicate/globalcommunicate.h"

namespace {

/// Null for an unknown type.
CCommObject* newChannel(const std::shared_ptr<CCommRecord>& record, CCommThread* thread)
{
    switch (record->Get().type) {
    case emCommSerialPort:
        return new CCommSerialPort(record, thread);
    case emCommUsbPort:
        return new CCommUsbPort(record, thread);
    case emCommTcpClient:
        return new CCommTcpClient(record, thread);
    case emCommTcpServer:
        return new CCommTcpServer(record, thread);
    case emCommTcpClientSession:
        return new CCommTcpClientSession(record, thread);
    default:
        return nullptr;
    }
}

/// Each name once, in the order of the records.
QStringList recordNames()
{
    QStringList names;
    for (const tagCOMM_CONFIG& config : g_pGlobalCommunicate->AllConfigs())
        names.append(config.name);
    names.removeDuplicates();
    return names;
}

} // namespace

CCommunicate::CCommunicate()
    : m_pIoStates(std::make_unique<CControlIoStates>(
        QString::fromUtf8(g_pGlobalCommunicate->m_pHostPaths->szPluginDir)))
{}

void CCommunicate::Init()
{
    QMutexLocker lock(&m_mutex);
    m_commThread.Start(CWqThread::kEventLoopMode);

    const QStringList names = recordNames();
    for (const QString& name : names)
        CreateComm(g_pGlobalCommunicate->FindConfig(name));
    for (const QString& name : names)
        IOpenComm(name);

    m_pIoStates->Begin();
}

void CCommunicate::Uninit()
{
    dismissChannels();
    m_commThread.Stop();
    m_pIoStates->Stop(); // Last, to carry out what a channel's callback has asked of it.
}

void CCommunicate::dismissChannels()
{
    QMutexLocker lock(&m_mutex);
    m_bShuttingDown = true;
    m_mapComm.Clear([](CCommObject*& channel, void*) { channel->Del(); });
}

void CCommunicate::CreateComm(const std::shared_ptr<CCommRecord>& record)
{
    CCommObject* channel = newChannel(record, &m_commThread);
    if (!channel)
        return;

    m_commThread.AddComm(channel);
    if (channel->IsValid())
        m_mapComm.Insert(record->Get().name, channel);
    else
        channel->Del();
}

CCommObject* CCommunicate::FindComm(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    return m_mapComm.Value(name, nullptr);
}

bool CCommunicate::IOpenComm(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    tagCOMM_CONFIG config;
    CCommObject* channel = FindComm(name);
    if (!channel || !IGetCommConfig(name, &config) || config.enabled == 0)
        return false;
    channel->Open();
    return true;
}

bool CCommunicate::ICloseComm(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    CCommObject* channel = FindComm(name);
    if (!channel)
        return false;
    channel->Close();
    return true;
}

void CCommunicate::ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len)
{
    if (!request || !request->name)
        return;

    QMutexLocker lock(&m_mutex);
    if (CCommObject* channel = FindComm(QString::fromUtf8(request->name)))
        channel->PushFrame(request->cmd, data, len, request->callback, request->context);
}

void CCommunicate::IWriteIo(const tagKX_IO_OUT_CONTROL& request)
{
    m_pIoStates->Append(request);
}

QStringList CCommunicate::IGetCommNames()
{
    QMutexLocker lock(&m_mutex);
    return m_mapComm.Keys();
}

bool CCommunicate::IGetCommConfig(const QString& name, tagCOMM_CONFIG* config)
{
    QMutexLocker lock(&m_mutex);
    const auto record = g_pGlobalCommunicate->FindConfig(name);
    if (!record || !config)
        return false;
    *config = record->Get();
    return true;
}

bool CCommunicate::ISetCommConfig(const QString& name, const tagCOMM_CONFIG* config, bool isNew)
{
    if (!config)
        return false;

    QMutexLocker lock(&m_mutex);
    if (isNew) {
        if (m_bShuttingDown || g_pGlobalCommunicate->FindConfig(config->name))
            return false;
        CreateComm(g_pGlobalCommunicate->AddConfig(*config));
    } else {
        // In this order, or a quick close would have its state overwritten by the caller's.
        g_pGlobalCommunicate->UpdateConfig(*config);
        ICloseComm(name);
    }
    IOpenComm(config->name);
    return true;
}

bool CCommunicate::IDeleteComm(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    if (CCommObject* channel = m_mapComm.Take(name))
        channel->Del();
    g_pGlobalCommunicate->RemoveConfig(name);
    return true;
}

void CCommunicate::ISetCommEnabled(const QString& name, bool enabled)
{
    QMutexLocker lock(&m_mutex);
    if (const auto record = g_pGlobalCommunicate->FindConfig(name))
        record->SetEnabled(enabled);
}
