#pragma once

#include "abi.h"
#include "enums.h"

#include <QString>

/// One communication channel: an entry of "COM" in communicate.json.
///
/// A TCP client session arms itself only from emCommStateClosed. To bring a disabled one to life,
/// pass ICoreCtrl::ISetCommConfig a record with that state and with enabled set to 1.
struct tagCOMM_CONFIG
{
    emCommType type = emCommUnknown;
    qint32 enabled = 0; ///< 1 or 0. At start-up: is it in the host's "enable_devices"?

    /// Addresses the channel. It is also a serial channel's port ("COM3", "ttyUSB0" or, on Linux,
    /// a device's absolute path) and a client session's expected IPv4 address.
    QString name;

    qint32 bound = 115200;             ///< Serial: the baud rate.
    qint32 trigger_interval = 0;       ///< Serial, USB: ms between trigger polls; 0 for none.
    qint32 meterdecode_interval = 0;   ///< Serial, USB: ms between meter polls; 0 for none.
    qint32 usb_pid = 0;                ///< USB: the product id.
    qint32 usb_vid = 0;                ///< USB: the vendor id.
    qint32 heart_beat_interval = 5000; ///< Serial: unless 0, sent in a heartbeat every second.

    QString host_address = QLatin1String("127.0.0.1"); ///< TCP client: dotted IPv4.
    qint32 host_port = 9040;                           ///< TCP client.
    QString listen_address = QLatin1String("*");       ///< TCP server: dotted IPv4, or "*".
    qint32 listen_port = 9040;                         ///< TCP server: 1025 to 65535.
    qint32 max_session = 0;                            ///< TCP server: saved, limits nothing.
    qint32 client_port = 0; ///< Client session: the client's own port; 0 for any.

    emCommState state = emCommStateDisabled; ///< Written by the channel.
};

static_assert(sizeof(tagCOMM_CONFIG) == 80);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, type, 0);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, enabled, 4);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, name, 8);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, bound, 16);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, trigger_interval, 20);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, meterdecode_interval, 24);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, usb_pid, 28);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, usb_vid, 32);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, heart_beat_interval, 36);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, host_address, 40);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, host_port, 48);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, listen_address, 56);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, listen_port, 64);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, max_session, 68);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, client_port, 72);
KX_ASSERT_OFFSET(tagCOMM_CONFIG, state, 76);
