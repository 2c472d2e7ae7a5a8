#pragma once

#include "support/recorded.h"

#include <QByteArray>

#include <atomic>
#include <functional>

/// How the plug-in "testusbhid" behaves, and what it has seen. Install it as "plugins/usbhid".
struct UsbHidScript
{
    static constexpr quintptr kHandle = 0x600D;

    /// What openHid returns.
    std::atomic<quintptr> handle{kHandle};

    /// The bytes that ReadHid gives after that packet was written. Set it before the start.
    std::function<QByteArray(const QByteArray& packet)> answer = [](const QByteArray& packet) {
        return packet;
    };

    std::atomic<int> productId{0}; ///< Of the last attempt to open.
    std::atomic<int> vendorId{0};
    std::atomic<int> openAttempts{0};
    std::atomic<int> closes{0};
    Recorded<QByteArray> packets; ///< All that was written.
};
