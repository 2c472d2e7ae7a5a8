#pragma once

/// @file
/// The packets that serial and USB channels exchange with a controller. There is no IO in here.

#include "kxbase/communicatemodule.h"
#include "kxcommunicate/commsend.h"

#include <optional>

constexpr int kFrameSize = 24;
constexpr int kFrameDataSize = 16;

/// A packet as it is on the wire. Values of several bytes in its data are big-endian.
struct tagCOMM_FRAME
{
    quint8 sync1 = 0xCA;
    quint8 sync2 = 0x01;
    quint8 reserved = 0;
    quint8 length = 0x14; ///< Of what follows this byte.
    quint8 lengthCopy = 0x14;
    quint8 lengthNot = 0xEB;
    quint8 checksum = 0; ///< The sum of cmd and data.
    quint8 cmd = 0;
    uchar data[kFrameDataSize] = {};
};

static_assert(sizeof(tagCOMM_FRAME) == kFrameSize);

/// Carries the low byte of the item's command and the first 16 bytes of its data.
tagCOMM_FRAME BuildCommFrame(const tagCOMM_SEND& item);

tagCOMM_FRAME BuildTriggerFrame();
tagCOMM_FRAME BuildMeterFrame();

/// Carries the low 16 bits of each value.
tagCOMM_FRAME BuildHeartbeatFrame(int value, int interval);

/// The next packet from position on, which is moved past it. Without one, position is left at the
/// first byte that may yet begin a packet when more have come.
///
/// Only the two sync bytes are checked: a controller may leave length and checksum unfilled.
std::optional<tagCOMM_FRAME> FindCommFrame(const uchar* bytes, int length, int& position);

/// Reports a trigger or meter reply to the host, or hands a reply to the request that awaits it.
/// @param lastTrigger the channel's last trigger count, which this keeps up to date.
/// @return false for a packet that answers nothing; what becomes of it is up to the channel.
bool HandleCommFrame(const tagCOMM_FRAME& frame, const char* channel, quint16& lastTrigger,
                     tagCOMM_SEND& request, ICommCallback& host);
