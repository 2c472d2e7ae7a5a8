#pragma once

#include <kx/cameraobject.h>

/// What the station's cameras have in common: 8-bit gray frames, and the operations they ignore.
class BasicCamera : public ICameraObject
{
public:
    explicit BasicCamera(tagCAMERA_CONFIG* config, IPoolCallback* pool) : m_pool(pool)
    {
        m_pConfig = config;
        m_nFormat = emImageFormatGray8;
        m_nBitsPerPixel = 8;
    }

    virtual ~BasicCamera() = default;

    void ICommand5() override {}
    void ICommand6() override {}
    void ICommand9() override {}
    void ISetParam(void* /*param*/) override {}
    void ISetVirtualParam(void* /*value*/) override {}

    /// The library never calls IReserved12, so these plug-ins give it a meaning of their own: a
    /// source calls it on each of its dependents while its frame members hold a new frame.
    void IReserved12() override {}

protected:
    IPoolCallback* const m_pool;
};
