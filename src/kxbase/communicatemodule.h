#pragma once

/// @file
/// Where core control and the communication module meet.

#include <kx/commconfig.h>
#include <kx/commrequest.h>
#include <kx/hostpaths.h>
#include <kx/ioctrl.h>

#include <QList>
#include <QStringList>

/// How the channels and the IO thread report; see the namesakes in IGuiCallback. It is called with
/// no lock held, so it may call any ICommunicate operation.
class ICommCallback
{
public:
    virtual ~ICommCallback() = default;

    virtual void ITriggerSignal(bool triggered) = 0;
    virtual void IPacketReceived(const char* channel, uint command, const uchar* data,
                                 uint length) = 0;
    virtual void ICommEvent(uint event, void* data, uint length) = 0;
    virtual void IIoInputChanged(uint oldInputs, uint newInputs) = 0;
    virtual void IDataReceived(const char* channel, uint command, const uchar* data,
                               uint length) = 0;
    virtual int IGetHeartbeatValue() = 0;
};

/// The channels, their records and the digital outputs. Any thread may call it. Each operation is
/// described at its namesake in ICoreCtrl.
class ICommunicate
{
public:
    virtual ~ICommunicate() = default;

    virtual bool IOpenComm(const QString& name) = 0;
    virtual bool ICloseComm(const QString& name) = 0;
    virtual void ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len) = 0;
    virtual void IWriteIo(const tagKX_IO_OUT_CONTROL& request) = 0;
    virtual QStringList IGetCommNames() = 0;
    virtual bool IGetCommConfig(const QString& name, tagCOMM_CONFIG* config) = 0;
    virtual bool ISetCommConfig(const QString& name, const tagCOMM_CONFIG* config, bool isNew) = 0;
    virtual bool IDeleteComm(const QString& name) = 0;
    virtual void ISetCommEnabled(const QString& name, bool enabled) = 0;
};

/// What it points to must outlive the module.
struct tagCOMMUNICATE_INI_SETTING
{
    tagHOST_PATHS* pHostPaths = nullptr;
    ICommCallback* pCommCallback = nullptr;
};

/// Reads communicate.json and starts the channels and the IO thread, unless that has been done.
/// They may report before it returns. Null for a null record or a null pointer in it.
ICommunicate* Lib_Communicate_Init(const tagCOMMUNICATE_INI_SETTING* setting);

/// Ends both threads, destroys every channel and deletes the manager, if there is one. The manager
/// stays usable for as long as either thread can still report.
void Lib_Communicate_Free();

/// A copy of every channel record in the order stored, also of those that have no channel.
QList<tagCOMM_CONFIG> Lib_Communicate_AllConfigs();

/// The absolute path of communicate.json if that was there at the start and was not read; else
/// empty.
QString Lib_Communicate_UnreadFile();
