#pragma once

/// @file
/// What a USB channel expects of the library "usbhid", which it looks for in
/// tagHOST_PATHS::pUsbHidDirs. All four exports are needed. They are called on the communication
/// thread, one exchange at a time: a write of 24 bytes, then a read of 24.

#include "abi.h"

/// The export "openHid". Tried every 10 ms until it succeeds.
/// @return the device's handle; null or all ones on failure.
using pfnOpenHid = void* (*)(quint16 productId, quint16 vendorId);

/// The export "closeHid".
using pfnCloseHid = void (*)(void* handle);

/// The export "WriteHid". Its result is not used.
using pfnWriteHid = int (*)(void* handle, uchar* bytes, quint8 length);

/// The export "ReadHid". Every other channel stands still while it waits, so give it a time-out.
/// @return the number of bytes read. With any but length the device is closed and opened again.
using pfnReadHid = int (*)(void* handle, uchar* buffer, quint8 length);
