#pragma once

#include <kx/cameraobject.h>

/// A camera object that does nothing: a test fills its frame members by hand.
class StillCamera : public ICameraObject
{
public:
    virtual ~StillCamera() = default;

    int IOpen() override { return 1; }
    void IClose() override {}
    int IRun() override { return 1; }
    void IPause() override {}
    void ICommand5() override {}
    void ICommand6() override {}
    QStringList IGetDeviceList() override { return {}; }
    void ISoftTrigger(int /*direction*/) override {}
    void ICommand9() override {}
    void ITimerTrigger() override {}
    void ISetParam(void* /*param*/) override {}
    void ISetVirtualParam(void* /*value*/) override {}
};
