// Starting and ending acquisition.

#include "kxcorectrl/corectrl.h"

#include "kxcorectrl/globalcorectrl.h"
#include "kxcorectrl/qkxthreadimage.h"
#include "libwq/platform.h"

#include <QThreadPool>

CCoreCtrl::CCoreCtrl() : m_listUnreadFiles{Lib_Camera_UnreadFile(), Lib_Communicate_UnreadFile()}
{
    // Empty entries name no file, and findSameFile uses an empty string for no match, so they must
    // not stay in the list.
    m_listUnreadFiles.removeAll({});
}

CCoreCtrl::~CCoreCtrl()
{
    IUninitialize();
}

int CCoreCtrl::IInitialize(IDetectorEngine* engine)
{
    // The windows come before the image threads, so that a frame has a window to be shown in.
    const int windows = createImageWindows();
    const int threads = createImageThreads(engine);
    if (threads == 0) // the library is shutting down: open no camera
        return windows;
    IStartImageThreads();

    ICameraPool* pool = CameraPool();
    pool->ICreateCameras();
    pool->IOpenAutoCameras(/*closeFirst=*/true);
    pool->ISetTriggerMode(emTriggerModeHost, /*direction=*/0, /*rate=*/0);
    pool->IRunCameras();
    return windows + threads;
}

int CCoreCtrl::createImageThreads(IDetectorEngine* engine)
{
    const int configured = g_pGlobalCoreCtrl.load()->m_nImageThreads;
    const int count = configured >= 1 ? configured : getProcessorCount();

    QMutexLocker lock(&m_threadsMutex);
    // shutDown sets the flag under this same lock, so the new threads are either listed before
    // IUninitialize empties the list or not made at all.
    if (m_bShutDown)
        return 0;
    for (int i = 0; i < count; ++i)
        m_listImageThreads.push_back(std::make_shared<QKxThreadImage>(this, engine, nullptr));
    return count;
}

void CCoreCtrl::IUninitialize()
{
    // The destructor comes here after the modules have gone.
    if (ICameraPool* pool = CameraPool()) {
        pool->IPauseCameras(QString());
        pool->ICloseCameras();
        pool->IDestroyCameras();
    }

    QMutexLocker lock(&m_threadsMutex);
    // Taking the list out lets the wait run without the lock, and a second call finds nothing left
    // to stop.
    ThreadList threads = std::exchange(m_listImageThreads, {});
    lock.unlock();
    for (const auto& thread : threads)
        thread->Stop();
    threads.clear();

    m_mapImageWindows.Clear(deleteImageWindow);

    // The application object takes the global pool with it.
    if (QThreadPool* threadPool = QThreadPool::globalInstance())
        threadPool->waitForDone();
}

void CCoreCtrl::shutDown()
{
    QMutexLocker lock(&m_threadsMutex);
    m_bShutDown = true;
    lock.unlock();
    IUninitialize();
}

void CCoreCtrl::IStartImageThreads()
{
    QMutexLocker lock(&m_threadsMutex);
    for (const auto& thread : m_listImageThreads) {
        thread->Start();
        // QThread ignores a priority set before the thread runs, so this must follow Start.
        thread->setPriority(QThread::TimeCriticalPriority);
    }
}

void CCoreCtrl::IStopImageThreads()
{
    QMutexLocker lock(&m_threadsMutex);
    // The copy keeps the threads alive while this call waits, even if IUninitialize empties the
    // list meanwhile. They stay listed, so IStartImageThreads can reach them again.
    const ThreadList threads = m_listImageThreads;
    lock.unlock();
    for (const auto& thread : threads)
        thread->Stop();
}
