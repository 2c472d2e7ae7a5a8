#pragma once

#include <kx/algorithm.h>

#include <atomic>
#include <functional>

/// Tells the plug-in "testalgorithm" how to behave. Any function may be left empty, and may throw.
/// They run on the library's threads, several at once, so set them while no frame is under way.
///
/// Nothing is recorded for a frame: a test that wants a record makes it in process.
struct AlgorithmScript
{
    /// Runs in Algorithm_Create, which gives null when this gives false.
    std::function<bool(IDetectorEngine* engine)> onCreate;

    /// Runs as IProcess, which without it gives 0.
    std::function<int(IImageObject* image, int algorithmId, IDetectorEngine* engine)> process;

    /// Runs in Algorithm_Delete, with the engine that the object was made with.
    std::function<void(IDetectorEngine* engine)> onDelete;

    /// How many algorithm objects have been made and deleted.
    std::atomic<int> created = 0;
    std::atomic<int> deleted = 0;
};
