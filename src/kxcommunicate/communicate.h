#pragma once

#include "kxbase/communicatemodule.h"
#include "kxbase/safemap.h"
#include "kxcommunicate/commobject.h"
#include "kxcommunicate/commthread.h"
#include "kxcommunicate/controliostates.h"

/// The manager: it keeps the channels by name, and owns the communication thread and the IO thread.
class CCommunicate : public ICommunicate
{
public:
    CCommunicate();

    /// Starts both threads, makes the channels and opens the enabled ones.
    void Init();

    /// Destroys the channels and ends both threads, which may call in until then.
    void Uninit();

    /// The channel of that name, or null. Only the communication thread may use it without the
    /// manager's lock, and only until its step ends.
    CCommObject* FindComm(const QString& name);

    bool IOpenComm(const QString& name) override;
    bool ICloseComm(const QString& name) override;
    void ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len) override;
    void IWriteIo(const tagKX_IO_OUT_CONTROL& request) override;
    QStringList IGetCommNames() override;
    bool IGetCommConfig(const QString& name, tagCOMM_CONFIG* config) override;
    bool ISetCommConfig(const QString& name, const tagCOMM_CONFIG* config, bool isNew) override;
    bool IDeleteComm(const QString& name) override;
    void ISetCommEnabled(const QString& name, bool enabled) override;

private:
    void CreateComm(const std::shared_ptr<CCommRecord>& record);
    void dismissChannels();

    // Guards the two below and every change to the list of records. It is the module's outermost
    // lock. Both threads wait for it in host callbacks, so never wait for either while holding it.
    QRecursiveMutex m_mutex;
    CSafeMap<QString, CCommObject*> m_mapComm; ///< A channel leaves it when asked to delete itself.
    bool m_bShuttingDown = false;

    CCommThread m_commThread;

    /// There for the manager's whole life, so that IWriteIo needs no lock.
    const std::unique_ptr<CControlIoStates> m_pIoStates;
};

/// Set before the module's threads start, and cleared after they have ended.
extern CCommunicate* g_pCommunicate;
