#pragma once

#include <QtGlobal>

/// The kind of a camera. A decade shares one plug-in: types 140 to 149 all load "kxCam_140d".
enum emKxDeviceType : qint32 {
    emDeviceUnknown = 0,
    emDeviceVirtualCamera = 100, ///< No device of its own: takes its frames from another camera.
    emDeviceBitFlow = 110,
    emDeviceGige = 120,
    emDeviceUsbCamera = 130,
    emDeviceHik = 140,
    emDeviceVimba = 150,
    emDeviceBaumer = 160,
    emDeviceAdLink = 170,
    emDeviceDaHua = 180,
    emDeviceBasler = 190,
    emDevicePtGray = 200,
    emDeviceEuresys = 220,
    emDeviceDalsa = 230,
};

/// Where a camera stands in its life cycle.
enum emDeviceState : qint32 {
    emDeviceStateUninitialized = 0, ///< It has no camera object.
    emDeviceStateInitialized = 1,
    emDeviceStateOpened = 2,
    emDeviceStateRunning = 3,
    emDeviceStatePaused = 4,
    emDeviceStateClosed = 5,
};

/// The pixel format of a frame. The library converts none of them: it only labels the bytes with
/// the QImage format named here, so GRAY16 and RGB48 don't display as what they are.
enum emImageFormat : qint32 {
    emImageFormatNone = 0,
    emImageFormatGray8 = 1,  ///< Indexed8, with a gray table.
    emImageFormatRgb24 = 2,  ///< RGB888.
    emImageFormatRgb32 = 3,  ///< RGB32.
    emImageFormatGray16 = 4, ///< RGB555; RGB16 in a saved frame.
    emImageFormatRgb48 = 5,  ///< ARGB32. camera.json has no name for it that is read back.
    emImageFormatBgr24 = 11, ///< RGB888, no channels swapped.
    emImageFormatBgr32 = 12, ///< RGB32, no channels swapped.
};

/// The kind of a communication channel.
enum emCommType : qint32 {
    emCommUnknown = 0,
    emCommSerialPort = 1,
    emCommUsbPort = 2,
    emCommTcpClient = 3,
    emCommTcpServer = 4,        ///< Only listens; hands each connection to a client session.
    emCommTcpClientSession = 5, ///< Serves the one client whose IPv4 address is its name.
};

/// Where a communication channel stands.
enum emCommState : qint32 {
    emCommStateDisabled = 0, ///< Not enabled, or a TCP server whose address or port was rejected.
    emCommStateWaiting = 1,  ///< A TCP server or client session that is armed.
    emCommStateOpened = 2,   ///< Open, connected or listening.
    emCommStateClosed = 3,
};

/// The command bytes that serial and USB channels use themselves. Any other but 0 is the host's.
enum emCommCmd : quint8 {
    emCommCmdHeartbeat = 'C',
    emCommCmdTrigger = 'D',
    emCommCmdMeterDecode = 'E',
    emCommCmdTriggerPackage = 0x60,
};
