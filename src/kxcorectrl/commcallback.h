#pragma once

#include "kxbase/communicatemodule.h"

/// Passes on to the host what the communication module reports, and gives the camera pool the value
/// of each meter reply. It runs on the communication and IO threads, and has no state.
class CCommCallback : public ICommCallback
{
public:
    void ITriggerSignal(bool triggered) override;
    void IPacketReceived(const char* channel, uint command, const uchar* data,
                         uint length) override;
    void ICommEvent(uint event, void* data, uint length) override;
    void IIoInputChanged(uint oldInputs, uint newInputs) override;
    void IDataReceived(const char* channel, uint command, const uchar* data, uint length) override;
    int IGetHeartbeatValue() override;
};
