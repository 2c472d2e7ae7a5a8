/*
 * Sends what the communication module reports on to the host, and puts a meter reply into the
 * camera pool first, so that the pool has the value by the time the host hears of the packet.
 */
#include "kxcorectrl/commcallback.h"

#include "kxcorectrl/globalcorectrl.h"

#include <QtEndian>

namespace {

/// Where the big-endian 16-bit words of a meter reply lie among its 16 data bytes.
enum MeterWord {
    kMeterLow = 4,
    kMeterMiddle = 6,
    kMeterHigh = 8,
    kSecondValue = 12,
};

void storeMeterValue(const uchar* data)
{
    // Each word is widened to 64 bits here, because a quint16 would become an int in the shifts
    // below, and shifting that by 32 is undefined.
    const auto word = [data](MeterWord at) -> quint64 {
        return qFromBigEndian<quint16>(data + at);
    };
    // The words come lowest first, each with its high byte first: 0x0003 at byte 4, 0x0002 at 6
    // and 0x0001 at 8 make 0x000100020003.
    CameraPool()->ISetMeterValue(word(kMeterHigh) << 32 | word(kMeterMiddle) << 16
                                     | word(kMeterLow),
                                 static_cast<qint64>(word(kSecondValue)));
}

} // namespace

void CCommCallback::ITriggerSignal(bool triggered)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->ITriggerSignal(triggered);
}

void CCommCallback::IPacketReceived(const char* channel, uint command, const uchar* data,
                                    uint length)
{
    if (command == emCommCmdMeterDecode)
        storeMeterValue(data);
    if (IGuiCallback* gui = GuiCallback())
        gui->IPacketReceived(channel, command, data, length);
}

void CCommCallback::ICommEvent(uint event, void* data, uint length)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->ICommEvent(event, data, length);
}

void CCommCallback::IIoInputChanged(uint oldInputs, uint newInputs)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->IIoInputChanged(oldInputs, newInputs);
}

void CCommCallback::IDataReceived(const char* channel, uint command, const uchar* data, uint length)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->IDataReceived(channel, command, data, length);
}

int CCommCallback::IGetHeartbeatValue()
{
    IGuiCallback* gui = GuiCallback();
    return gui ? gui->IGetHeartbeatValue() : 0;
}
