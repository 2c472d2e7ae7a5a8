// A camera plug-in that does as its script says, and otherwise behaves as a real one does.

#include "support/plugins/camerascript.h"

#include <algorithm>
#include <thread>

namespace {

// Simulates cameras that push frames into a pool, on command or in a stream, and records the calls
// made to them. One script serves the whole plug-in and must be set before a camera is created.
// Calls pass through an Operation, which spots overlaps and reports, except for a pause from
// inside a push. Frames go through pushAndFeed under m_pushMutex, to the pool and then to the
// dependents. IRun sets m_running, pausing or closing clears it, and the stream loop and feeding
// obey it.
CameraScript* g_script = nullptr;

void takeBack(void* /*pixels*/)
{
    --g_script->buffersOut;
}

// The count drops after the memory is freed, so a test that sees zero knows the deleting is done.
void takeBackAndFree(void* pixels)
{
    delete[] static_cast<uchar*>(pixels);
    --g_script->buffersOut;
}

class Camera : public TestCamera
{
public:
    Camera(tagCAMERA_CONFIG* config, IPoolCallback* pool)
        : m_pool(pool), m_name(config->name.toStdString())
    {
        m_pConfig = config;
    }

    // Joins the stream thread, since destroying a std::thread that is still joinable ends the
    // process.
    ~Camera() override { stop(emDeviceStateClosed); }

    const std::string& name() const { return m_name; }

    void report(const std::string& operation)
    {
        if (g_script->recordCalls)
            g_script->calls.add(m_name + '.' + operation);
        if (g_script->onCall)
            g_script->onCall(*this, operation);
    }

    int IOpen() override
    {
        const Operation operation(this, "IOpen");
        return g_script->openResult;
    }

    void IClose() override
    {
        const Operation operation(this, "IClose");
        stop(emDeviceStateClosed);
    }

    int IRun() override
    {
        const Operation operation(this, "IRun");
        const int result = g_script->runResult;
        if (result == 1)
            start();
        return result;
    }

    void IPause() override
    {
        // The pool can call this while the same thread is inside its own push. stop would then
        // lock m_pushMutex a second time, or make a stream thread join itself, so this just clears
        // the flag, and the loop in acquire ends after the current push.
        if (m_pusher == std::this_thread::get_id()) {
            m_running = false;
            m_nRunState = emDeviceStatePaused;
            report("IPause(own push)");
            return;
        }
        const Operation operation(this, "IPause");
        stop(emDeviceStatePaused);
    }

    QStringList IGetDeviceList() override
    {
        const Operation operation(this, "IGetDeviceList");
        return {QString("device of type %1").arg(m_pConfig->type)};
    }

    void ISoftTrigger(int direction) override
    {
        const Operation operation(this, "ISoftTrigger(" + std::to_string(direction) + ')');
    }

    void ISetParam(void* param) override
    {
        const Operation operation(this, "ISetParam");
        lastParam = param;
    }

    void ISetVirtualParam(void* value) override
    {
        const Operation operation(this, "ISetVirtualParam");
        lastParam = value;
    }

    void ICommand5() override { const Operation operation(this, "ICommand5"); }
    void ICommand6() override { const Operation operation(this, "ICommand6"); }
    void ICommand9() override { const Operation operation(this, "ICommand9"); }
    void ITimerTrigger() override { const Operation operation(this, "ITimerTrigger"); }

    int push(const TestFrame& frame) override
    {
        const std::lock_guard lock(m_pushMutex);
        return pushAndFeed(frame);
    }

    int pushOnOwnThread(const TestFrame& frame) override
    {
        int result = 0;
        std::thread([&] { result = push(frame); }).join();
        return result;
    }

    void feed(const TestFrame& frame) override
    {
        const std::lock_guard lock(m_pushMutex);
        // Checked under the lock, so once stop has returned, no fed frame gets through until the
        // next start.
        if (m_running)
            pushAndFeed(frame);
    }

private:
    /// Spans an operation that no other may overlap, and reports it at its end.
    class Operation
    {
    public:
        Operation(Camera* camera, std::string name) : m_camera(camera), m_name(std::move(name))
        {
            if (++m_camera->m_operations > 1)
                ++g_script->overlappingCalls;
            // Any operation may read the record, so a race detector should see one doing it.
            m_camera->m_exposure = m_camera->m_pConfig->exposure;
        }

        ~Operation()
        {
            // Reported before the count drops, so a call that arrives during onCall still counts
            // as overlapping.
            m_camera->report(m_name);
            --m_camera->m_operations;
        }

        Q_DISABLE_COPY_MOVE(Operation)

    private:
        Camera* const m_camera;
        const std::string m_name;
    };

    void start()
    {
        const CameraScript::Stream* stream = g_script->streamOf(m_name);
        // A stream that paused itself in its own push leaves a thread that is still joinable, and
        // assigning to m_thread in that state would end the process.
        if (stream)
            stop(emDeviceStatePaused);
        m_nRunState = g_script->obeyFrameLimit ? emDeviceStateRunning : emDeviceStateOpened;
        m_running = true;
        if (stream)
            m_thread = std::thread([this, stream] { acquire(*stream); });
    }

    void acquire(const CameraScript::Stream& stream)
    {
        while (m_running) {
            push(stream.frame);
            std::this_thread::sleep_for(stream.gap);
        }
    }

    /// Returns once no push is under way. One that is may still reach the frame limit.
    void stop(emDeviceState state)
    {
        // The order matters: the flag ends the loop, the join needs m_pushMutex free so that the
        // last push can finish, and taking the lock afterwards waits for pushes from other
        // threads.
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        const std::lock_guard lock(m_pushMutex);
        m_nRunState = state;
    }

    int pushAndFeed(const TestFrame& frame)
    {
        // Read before the push, because a pause at the frame limit clears m_running there; that
        // last frame still goes to the dependents.
        const bool feeding = m_running;
        m_nWidth = frame.width;
        m_nHeight = frame.height;
        m_nFormat = frame.format;
        m_nBitsPerPixel = frame.bitsPerPixel;
        // After a frame numbered 7, one without a number gets 8.
        m_nFrameId = frame.number.value_or(m_nFrameId + 1);
        m_nFrameValue = frame.value;
        setBuffer(frame);

        // Relaxed order is enough: IPause asks just whether the id is its own, and a thread sees
        // its own stores in order.
        m_pusher.store(std::this_thread::get_id(), std::memory_order_relaxed);
        const int result = frame.kind == TestFrame::kLineScan ? m_pool->IPushCameraData(this)
                                                              : m_pool->IPushCameraData2(this);
        m_pusher.store({}, std::memory_order_relaxed);
        // Any answer but 1 leaves the buffer with the camera, which gives it back here to keep
        // buffersOut balanced.
        if (m_pfnCleanup && result != 1)
            m_pfnCleanup(m_pData);
        ++g_script->pushes;

        if (feeding) {
            // m_pushMutex stays held while each dependent takes its own, so dependents must not
            // form a circle.
            for (ICameraObject* dependent : qAsConst(m_listDependents))
                static_cast<TestCamera*>(dependent)->feed(frame);
        }
        return result;
    }

    void setBuffer(const TestFrame& frame)
    {
        m_pData = const_cast<uchar*>(frame.pixels.data());
        m_pfnCleanup = nullptr;
        if (frame.kind == TestFrame::kWrapped) {
            m_pfnCleanup = takeBack;
        } else if (frame.kind == TestFrame::kHandedOver) {
            m_pData = new uchar[frame.pixels.size()];
            std::copy(frame.pixels.begin(), frame.pixels.end(), m_pData);
            m_pfnCleanup = takeBackAndFree;
        }
        if (m_pfnCleanup)
            ++g_script->buffersOut;
    }

    IPoolCallback* const m_pool;
    const std::string m_name;
    int m_exposure = 0;
    std::atomic<int> m_operations{0};
    std::atomic<bool> m_running{false};
    std::thread m_thread;

    std::mutex m_pushMutex; ///< Guards the frame members; held across a push and its feeding.
    std::atomic<std::thread::id> m_pusher{std::thread::id()};
};

} // namespace

KX_EXPORT void setScript(CameraScript* script)
{
    g_script = script;
}

KX_EXPORT ICameraObject* Camera_Create(tagCAMERA_CONFIG* config, IPoolCallback* pool)
{
    if (g_script->refuseToCreate)
        return nullptr;
    auto* camera = new Camera(config, pool);
    g_script->setCamera(camera->name(), camera);
    camera->report("Create");
    return camera;
}

KX_EXPORT void Camera_Delete(ICameraObject* object)
{
    auto* camera = static_cast<Camera*>(object);
    // The report comes while the camera is still whole and registered. The name is cleared before
    // the delete, so that a lookup gives null and not a dead camera.
    camera->report("Delete");
    g_script->setCamera(camera->name(), nullptr);
    delete camera;
}
