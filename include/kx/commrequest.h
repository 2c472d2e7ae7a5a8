#pragma once

#include "abi.h"

/// Tells the sender how a request ended. Called on the communication thread, at most once.
///
/// Serial and USB: data is the 16 data bytes of the reply, valid during the call, or null (and len
/// 0) when no reply came. TCP: data is always null, and the call says that the bytes were sent.
///
/// It is not called at all when the channel is unknown, closes or is deleted with the request
/// outstanding, when a connected client session is asked to open just then, or when a USB device
/// answers with another command. Never wait for it unbounded.
///
/// It should not run the event loop: a serial reply may then reach the wrong request, and bytes
/// that arrive just before a close may be lost. See IGuiCallback.
using pfnCommCallback = void (*)(quint32 cmd, const uchar* data, int len, void* context);

/// Addresses the bytes of one ISendFrame call. It is read during that call only.
struct tagCOMM_REQUEST
{
    const char* name = nullptr;         ///< The channel's name, as UTF-8.
    quint32 cmd = 0;                    ///< Serial and USB send its low byte; TCP doesn't send it.
    pfnCommCallback callback = nullptr; ///< May be null.
    void* context = nullptr;            ///< Handed to the callback.
};

static_assert(sizeof(tagCOMM_REQUEST) == 32);
KX_ASSERT_OFFSET(tagCOMM_REQUEST, name, 0);
KX_ASSERT_OFFSET(tagCOMM_REQUEST, cmd, 8);
KX_ASSERT_OFFSET(tagCOMM_REQUEST, callback, 16);
KX_ASSERT_OFFSET(tagCOMM_REQUEST, context, 24);
