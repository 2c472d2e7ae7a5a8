#pragma once

#include <kx/commrequest.h>

#include <QByteArray>

#include <utility>

/// One request to send. Once it is written, a callback that is still set is owed to the sender.
struct tagCOMM_SEND
{
    quint32 cmd = 0;
    QByteArray data;
    pfnCommCallback callback = nullptr;
    void* context = nullptr;

    /// Calls the callback if it is still owed, with the reply or without one.
    void Complete(const uchar* reply = nullptr, int length = 0)
    {
        if (const pfnCommCallback owed = std::exchange(callback, nullptr))
            owed(cmd, reply, length, context);
    }
};
