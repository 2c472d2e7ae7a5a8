#pragma once

#include "kxcommunicate/commframe.h"
#include "kxcommunicate/commobject.h"
#include "kxcommunicate/loadusbhid.h"

/// Exchanges packets with a USB HID controller, strictly by request and answer. It opens the device
/// by itself, enabled or not, and ignores open and close requests.
class CCommUsbPort : public CCommObject
{
    Q_OBJECT

public:
    CCommUsbPort(std::shared_ptr<CCommRecord> record, CCommThread* thread);
    ~CCommUsbPort() override;

    bool IsValid() const override { return m_loadUsbHid.IsLoaded(); }

    /// Makes at most one exchange: a queued item, else a trigger poll or a meter poll.
    int Actions() override;

private:
    bool OpenDevice();
    void CloseDevice();
    void Poll();
    void FailPending() { m_current.Complete(); }

    /// What to write now, if anything. A queued item becomes m_current.
    std::optional<tagCOMM_FRAME> takeNextFrame();

    const CLoadUsbHid m_loadUsbHid;
    void* m_hHid = nullptr; ///< Null while closed.

    QElapsedTimer m_timeTrigger;
    QElapsedTimer m_timeMeter;
    tagCOMM_SEND m_current;
    quint16 m_lastTrigger = 0; ///< Kept when the device is opened again.
};
