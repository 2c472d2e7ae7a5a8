#pragma once

#include "kxbase/safelist.h"
#include "kxcommunicate/loadioctrl.h"
#include "libwq/wqthread.h"

#include <QElapsedTimer>
#include <QMap>

/// The IO thread: it drives the outputs, switches timed ones back and watches the inputs.
class CControlIoStates : public CWqThread
{
public:
    /// Loads the plug-in and has it make its object.
    explicit CControlIoStates(const QString& pluginDir);
    ~CControlIoStates() override;

    /// Starts the thread, if there is a plug-in object for it to drive.
    void Begin();

    /// Queues a request, from any thread. Without a plug-in object it is dropped.
    void Append(const tagKX_IO_OUT_CONTROL& request);

protected:
    int loop() override;
    int uninit() override;

private:
    /// A pending switch-back.
    struct tagIO_OUT_REVERT
    {
        qint64 due = 0; ///< On m_clock.
        bool state = false;
    };

    bool openDevice();
    void pollInputs();
    void applyRequests(qint64 now);
    void switchBack(qint64 now);
    void writeOutput(int index, bool state);

    const QLoadIoCtrl m_loadIoCtrl;
    IIoCtrl* const m_pIoCtrl;
    CSafeList<tagKX_IO_OUT_CONTROL> m_listIoOut;

    // The rest is the IO thread's alone.
    QElapsedTimer m_clock; ///< Monotonic: setting the system's clock must not cut a pulse short.
    qint64 m_nextInputTime = 0;
    bool m_bOpened = false;
    quint32 m_inputs = 0;
    quint32 m_outputs = 0;
    QMap<int, tagIO_OUT_REVERT> m_mapRevert; ///< By output.
};
