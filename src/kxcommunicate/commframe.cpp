/*
 * Builds the fixed-size packets to send, finds packets in received bytes and hands on the replies.
 * The builders fill in the data first and seal last, since the checksum covers the data. The read
 * position, the last trigger count and the pending request belong to the caller, so nothing is
 * remembered here between calls.
 */
#include "kxcommunicate/commframe.h"

#include <QtEndian>

#include <cstring>
#include <numeric>

namespace {

constexpr quint8 kNoCommand = 0;

// Where the 16-bit values stand in a packet's data.
constexpr int kHeartbeatValueOffset = 2;
constexpr int kCountOffset = 6; // 1 in a poll; the trigger count in a trigger reply.
constexpr int kHeartbeatIntervalOffset = 14;

tagCOMM_FRAME sealed(tagCOMM_FRAME frame, quint32 cmd)
{
    frame.cmd = static_cast<quint8>(cmd);
    // The sum is cut to 8 bits: command 3 with data bytes 250 and 10, the rest 0, gives 263,
    // stored as 7.
    frame.checksum =
        static_cast<quint8>(std::accumulate(std::begin(frame.data), std::end(frame.data), cmd));
    return frame;
}

void putWord(tagCOMM_FRAME& frame, int offset, int value)
{
    qToBigEndian(static_cast<quint16>(value), frame.data + offset);
}

tagCOMM_FRAME buildPoll(emCommCmd cmd)
{
    tagCOMM_FRAME frame;
    putWord(frame, kCountOffset, 1);
    return sealed(frame, cmd);
}

} // namespace

tagCOMM_FRAME BuildCommFrame(const tagCOMM_SEND& item)
{
    tagCOMM_FRAME frame;
    std::memcpy(frame.data, item.data.constData(), qMin(item.data.size(), kFrameDataSize));
    return sealed(frame, item.cmd);
}

tagCOMM_FRAME BuildTriggerFrame()
{
    return buildPoll(emCommCmdTrigger);
}

tagCOMM_FRAME BuildMeterFrame()
{
    return buildPoll(emCommCmdMeterDecode);
}

tagCOMM_FRAME BuildHeartbeatFrame(int value, int interval)
{
    tagCOMM_FRAME frame;
    putWord(frame, kHeartbeatValueOffset, value);
    putWord(frame, kHeartbeatIntervalOffset, interval);
    return sealed(frame, emCommCmdHeartbeat);
}

std::optional<tagCOMM_FRAME> FindCommFrame(const uchar* bytes, int length, int& position)
{
    tagCOMM_FRAME frame;
    // Other bytes are skipped one at a time. Without a match, position stops where fewer than
    // kFrameSize bytes remain, so the caller can keep those and append the next read.
    for (; length - position >= kFrameSize; ++position) {
        if (bytes[position] == frame.sync1 && bytes[position + 1] == frame.sync2) {
            std::memcpy(&frame, bytes + position, kFrameSize);
            position += kFrameSize;
            return frame;
        }
    }
    return std::nullopt;
}

bool HandleCommFrame(const tagCOMM_FRAME& frame, const char* channel, quint16& lastTrigger,
                     tagCOMM_SEND& request, ICommCallback& host)
{
    switch (frame.cmd) {
    case kNoCommand:
        return true;
    case emCommCmdTrigger: {
        const auto count = qFromBigEndian<quint16>(frame.data + kCountOffset);
        // Signals once when the count falls back to 0: replies of 0, 2, 1, 0, 0 give one signal,
        // at the first 0 after the 1. The exchange comes first so that each count is remembered.
        if (std::exchange(lastTrigger, count) != 0 && count == 0) {
            host.ITriggerSignal(true);
            host.IPacketReceived(channel, frame.cmd, frame.data, kFrameDataSize);
        }
        return true;
    }
    case emCommCmdMeterDecode:
        host.IPacketReceived(channel, frame.cmd, frame.data, kFrameDataSize);
        return true;
    default:
        // Trigger and meter replies are dealt with above, so they never complete a request.
        if (!request.callback || request.cmd != frame.cmd)
            return false;
        request.Complete(frame.data, kFrameDataSize);
        return true;
    }
}
