#pragma once

/// @file
/// Digital IO: 32 outputs and 32 inputs, reached through the plug-in "kxIoCtrld" in the plug-in
/// directory. A station without that plug-in simply has no IO.

#include "abi.h"

/// A request to ICoreCtrl::IWriteIo.
struct tagKX_IO_OUT_CONTROL
{
    quint8 index = 0; ///< The output, 0 to 31. A request for any other is ignored.
    quint8 state = 0; ///< 0 switches off, anything else on.

    /// Milliseconds until the output is switched to the opposite of state, met to within about 50.
    /// 0 asks for no switch-back, and leaves one that is already pending in place.
    quint16 hold = 0;
};

static_assert(sizeof(tagKX_IO_OUT_CONTROL) == 4);
KX_ASSERT_OFFSET(tagKX_IO_OUT_CONTROL, index, 0);
KX_ASSERT_OFFSET(tagKX_IO_OUT_CONTROL, state, 1);
KX_ASSERT_OFFSET(tagKX_IO_OUT_CONTROL, hold, 2);

/// The IO plug-in's object. Every operation is called on the library's IO thread and must not
/// throw. Only the result of IOpen is used. In each word, bit n is input or output n.
class IIoCtrl
{
public:
    virtual ~IIoCtrl() = default;

    /// Tried every 50 ms until it succeeds.
    /// @return 0 when the device is open.
    virtual int IOpen() = 0;

    /// Called at shut-down if IOpen succeeded, after the waiting requests and then all pending
    /// switch-backs were written.
    virtual int IClose() = 0;

    /// Called right after the open and then every 500 ms. It must always write the word.
    virtual int IReadInputs(quint32* word) = 0;

    /// Called once, right after the open: the library goes on from the outputs as it finds them.
    virtual int IReadOutputs(quint32* word) = 0;

    /// Sets all 32 outputs. A failed write is not repeated.
    virtual int IWriteOutputs(quint32* word) = 0;
};

/// The export "kx_io_create". Called once, with 1, during Lib_CoreCtrl_Init. Null means no IO.
using pfnIoCreate = IIoCtrl* (*)(int argument);

/// The export "kx_io_delete". Called during Lib_CoreCtrl_Free, after the IO thread has ended.
using pfnIoDelete = void (*)(IIoCtrl* io);
