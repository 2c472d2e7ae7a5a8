#pragma once

/// @file
/// The algorithm plug-in contract. A frame goes to the library "kxAlgorithmd_<key>", the key being
/// its camera's algorithm_dll. The default plug-in, "kxAlgorithmd", serves the key "0", the
/// algorithm id 0, and every key whose own plug-in failed to load; such a key is not tried again.
/// Plug-ins are looked for in the plug-in directory, then in the application directory, and are
/// never unloaded. A key that holds a slash or a backslash fails to load.
///
/// An algorithm reaches its options through the host, by ICoreCtrl::IGetAlgorithmOption. It may do
/// so in Algorithm_Create, IProcess and Algorithm_Delete.

#include "abi.h"
#include "imageobject.h"

/// The host's own object, which the host defines. The library only passes the pointer on.
class IDetectorEngine;

/// An inspection algorithm. Each image thread has its own object for each plug-in key, so an object
/// needs no lock, but sees only some of a camera's frames while its siblings see the others.
///
/// The thread's first frame of a key chooses the plug-in. The object then serves that key's frames
/// whatever their algorithm id, so don't share a key between the id 0 and another.
///
/// Objects are found by thread id. After the image threads have been restarted, one may therefore
/// serve another thread, or lie unused until Lib_CoreCtrl_Free while a new one is made.
class IAlgorithm
{
public:
    virtual ~IAlgorithm() = default;

    /// Inspects one frame, on the object's image thread. The image is valid during the call only.
    ///
    /// A C++ exception that leaves it is logged and sent to the host as a "ui_error" message, and
    /// the object goes on to serve the next frame. The result is not used.
    virtual int IProcess(IImageObject* image, const int& algorithmId, IDetectorEngine* engine) = 0;
};

/// The export "Algorithm_Create". Called on an image thread, for its first frame of a key. After
/// null or an exception that frame goes uninspected, and the next one tries again. An
/// exception is reported like one from IProcess.
using pfnAlgorithmCreate = IAlgorithm* (*)(IDetectorEngine* engine);

/// The export "Algorithm_Delete". Called for every object during Lib_CoreCtrl_Free, on that thread.
/// An exception is logged, and the shut-down goes on.
using pfnAlgorithmDelete = void (*)(IAlgorithm* algorithm);
