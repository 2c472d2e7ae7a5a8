// A USB access library with a scripted controller behind it.

#include "support/plugins/usbhidscript.h"

#include <kx/usbhid.h>

#include <cstring>

namespace {

// Answers USB traffic from a script. WriteHid records a packet and keeps the script's answer,
// which the next ReadHid collects. setScript comes first, then openHid, whose handle the other
// calls must pass back.
UsbHidScript* g_script = nullptr;
QByteArray g_answer; // The communication thread's alone.

void checkHandle(void* handle)
{
    if (reinterpret_cast<quintptr>(handle) != UsbHidScript::kHandle)
        qFatal("usbhid was called without an open device");
}

} // namespace

KX_EXPORT void setScript(UsbHidScript* script)
{
    g_script = script;
}

KX_EXPORT void* openHid(quint16 productId, quint16 vendorId)
{
    g_script->productId = productId;
    g_script->vendorId = vendorId;
    const quintptr handle = g_script->handle;
    // Raised last, so a test that waits for the count finds the ids of that attempt.
    ++g_script->openAttempts;
    return reinterpret_cast<void*>(handle); // NOLINT(performance-no-int-to-ptr): it is opaque.
}

KX_EXPORT void closeHid(void* handle)
{
    checkHandle(handle);
    ++g_script->closes;
}

KX_EXPORT int WriteHid(void* handle, uchar* bytes, quint8 length)
{
    checkHandle(handle);
    const QByteArray packet(reinterpret_cast<const char*>(bytes), length);
    g_script->packets.add(packet);
    g_answer = g_script->answer(packet);
    return length;
}

KX_EXPORT int ReadHid(void* handle, uchar* buffer, quint8 length)
{
    checkHandle(handle);
    // An answer is given once: a second read without a write in between gets 0 bytes, and whatever
    // exceeds length is dropped.
    const QByteArray answer = std::exchange(g_answer, {}).left(length);
    std::memcpy(buffer, answer.constData(), answer.size());
    return answer.size();
}
