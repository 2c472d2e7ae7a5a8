#pragma once

/// @file
/// How a test drives the plug-in "testcamera":
///
///     CameraScript script;
///     station.installPlugin("testcamera", "plugins/kxCam_140d", &script);
///     ...
///     script.camera("Top")->push(TestFrame::gray(64, 48));
///
/// One script may serve several copies of the plug-in. It must outlive their cameras and frames.

#include "support/recorded.h"

#include <kx/cameraobject.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

/// What a camera pushes.
struct TestFrame
{
    enum Kind {
        kCopied,     ///< A whole frame without a cleanup function.
        kWrapped,    ///< A whole frame that lends these very pixels: keep it until they are back.
        kHandedOver, ///< A whole frame that lends a copy of them, which its cleanup frees.
        kLineScan,   ///< Rows that lie back to back.
    };

    /// Its bytes count up from first, padding included.
    static TestFrame pattern(int width, int height, emImageFormat format, int bitsPerPixel,
                             Kind kind = kCopied, uchar first = 0)
    {
        TestFrame frame = {kind, width, height, format, bitsPerPixel};
        frame.pixels.resize(static_cast<size_t>(frame.rowLength()) * height);
        for (uchar& byte : frame.pixels)
            byte = first++;
        return frame;
    }

    static TestFrame gray(int width, int height, Kind kind = kCopied, uchar first = 0)
    {
        return pattern(width, height, emImageFormatGray8, 8, kind, first);
    }

    int rowLength() const
    {
        const int bytes = width * bitsPerPixel / 8;
        return kind == kLineScan ? bytes : (bytes + 3) / 4 * 4;
    }

    Kind kind = kCopied;
    int width = 0;
    int height = 0;
    emImageFormat format = emImageFormatGray8;
    int bitsPerPixel = 8;
    std::vector<uchar> pixels = {};
    std::optional<quint32> number = {}; ///< Without one, the camera counts on.
    int value = 0;                      ///< For m_nFrameValue.
};

/// A camera of the plug-in. While it runs, it passes every frame on to its running dependents.
class TestCamera : public ICameraObject
{
public:
    virtual ~TestCamera() = default;

    /// Pushes on the calling thread, whether the camera runs or not, and gives the pool's answer.
    /// Beyond that it costs one uncontended lock, unless the frame is kHandedOver.
    virtual int push(const TestFrame& frame) = 0;

    /// The same on a thread of the camera's own, for which it waits.
    virtual int pushOnOwnThread(const TestFrame& frame) = 0;

    /// How a source passes a frame on.
    virtual void feed(const TestFrame& frame) = 0;

    std::atomic<void*> lastParam{nullptr}; ///< Of ISetParam or ISetVirtualParam.
};

class CameraScript
{
public:
    /// A frame that a camera pushes over and over.
    struct Stream
    {
        TestFrame frame;
        std::chrono::microseconds gap{0}; ///< Whole frames queue without limit, so mind the pace.
    };

    /// The live camera of that name, or null.
    TestCamera* camera(const std::string& name) const
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = m_cameras.find(name);
        return entry == m_cameras.end() ? nullptr : entry->second;
    }

    /// From its next IRun on, any camera of that name streams on a thread that IPause and IClose
    /// join. A name's stream is set once.
    void stream(const std::string& name, Stream stream)
    {
        const std::lock_guard lock(m_mutex);
        m_streams.emplace(name, std::move(stream));
    }

    std::atomic<bool> refuseToCreate{false};
    std::atomic<int> openResult{1};
    std::atomic<int> runResult{1};

    /// Whether IRun sets m_nRunState to running. If so, the limit 0 of a station that has just
    /// started pauses the camera after every frame.
    std::atomic<bool> obeyFrameLimit{false};

    /// Called with the operation's name after it has taken effect, before it returns. Set it while
    /// no operation can be under way.
    std::function<void(TestCamera& camera, const std::string& operation)> onCall;

    /// Such as "Top.Create", "Top.IOpen", "Top.ISoftTrigger(2)" and "Top.Delete". The pause at the
    /// frame limit is "Top.IPause(own push)".
    Recorded<std::string> calls;
    std::atomic<bool> recordCalls{true}; ///< Turn it off for a long run.

    std::atomic<int> overlappingCalls{0}; ///< Operations that the library should have kept apart.
    std::atomic<qint64> pushes{0};
    std::atomic<qint64> buffersOut{0}; ///< Lent to the library and not yet given back.

    // The plug-in's side.

    void setCamera(const std::string& name, TestCamera* camera)
    {
        const std::lock_guard lock(m_mutex);
        m_cameras[name] = camera;
    }

    const Stream* streamOf(const std::string& name) const
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = m_streams.find(name);
        return entry == m_streams.end() ? nullptr : &entry->second;
    }

private:
    mutable std::mutex m_mutex; ///< Guards the two maps.
    std::map<std::string, TestCamera*> m_cameras;
    std::map<std::string, Stream> m_streams;
};
