#include "kxcommunicate/commusbport.h"

#include "kxcommunicate/globalcommunicate.h"

namespace {

constexpr quintptr kInvalidHandle = ~quintptr(0);
constexpr int kRecvBufSize = 256; // Room for an access library that copies out a whole report.

QStringList libraryDirectories()
{
    const QStringList* directories = g_pGlobalCommunicate->m_pHostPaths->pUsbHidDirs;
    return directories ? *directories : QStringList();
}

} // namespace

CCommUsbPort::CCommUsbPort(std::shared_ptr<CCommRecord> record, CCommThread* thread)
    : CCommObject(std::move(record), thread), m_loadUsbHid(libraryDirectories())
{
    m_timeTrigger.start();
    m_timeMeter.start();
}

CCommUsbPort::~CCommUsbPort()
{
    if (m_hHid)
        m_loadUsbHid.m_pfnCloseHid(m_hHid);
}

int CCommUsbPort::Actions()
{
    if (!IsValid())
        return 0;

    if (!OpenDevice()) {
        m_pConfig->SetState(emCommStateClosed);
        return 0;
    }
    m_pConfig->SetState(emCommStateOpened);
    Poll();
    return 1;
}

bool CCommUsbPort::OpenDevice()
{
    if (m_hHid)
        return true;

    const tagCOMM_CONFIG config = m_pConfig->Get();
    void* handle = m_loadUsbHid.m_pfnOpenHid(static_cast<quint16>(config.usb_pid),
                                             static_cast<quint16>(config.usb_vid));
    if (reinterpret_cast<quintptr>(handle) != kInvalidHandle)
        m_hHid = handle;
    return m_hHid != nullptr;
}

void CCommUsbPort::CloseDevice()
{
    m_pConfig->SetState(emCommStateClosed);
    m_loadUsbHid.m_pfnCloseHid(std::exchange(m_hHid, nullptr));
}

void CCommUsbPort::Poll()
{
    std::optional<tagCOMM_FRAME> request = takeNextFrame();
    if (!request)
        return;

    uchar answer[kRecvBufSize] = {};
    m_loadUsbHid.m_pfnWriteHid(m_hHid, reinterpret_cast<uchar*>(&*request), kFrameSize);
    if (m_loadUsbHid.m_pfnReadHid(m_hHid, answer, kFrameSize) != kFrameSize) {
        FailPending();
        CloseDevice();
        return;
    }

    int position = 0;
    if (const auto reply = FindCommFrame(answer, kFrameSize, position))
        HandleCommFrame(*reply, m_strName, m_lastTrigger, m_current, host());
    else
        FailPending();
}

std::optional<tagCOMM_FRAME> CCommUsbPort::takeNextFrame()
{
    // An item that was answered with another command ends here, without its callback.
    m_current = {};

    if (const auto item = PopFrame()) {
        m_current = *item;
        return BuildCommFrame(m_current);
    }

    const tagCOMM_CONFIG config = m_pConfig->Get();
    if (takeTurn(m_timeTrigger, config.trigger_interval))
        return BuildTriggerFrame();
    if (takeTurn(m_timeMeter, config.meterdecode_interval))
        return BuildMeterFrame();
    return std::nullopt;
}
