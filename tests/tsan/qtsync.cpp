// The system's Qt is not instrumented, so ThreadSanitizer sees none of the order that Qt's locks,
// threads and queued calls create, and would report all that they protect. In that build alone, the
// linker sends our calls of them through the wrappers here, which tell it of that order.
//
// CMakeLists.txt reads the symbols to wrap from this file.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QReadWriteLock>
#include <QThread>
#include <QWaitCondition>

#include <sanitizer/tsan_interface.h>

// NOLINTBEGIN(bugprone-reserved-identifier): the linker and the sanitizer dictate the names

namespace {

/// Stands for the readers of a lock. They come after the writers and before the next writer, but in
/// no order among themselves.
void* readersOf(QReadWriteLock* lock)
{
    return reinterpret_cast<char*>(lock) + 1;
}

/// The lock that this thread holds for writing, if any.
thread_local QReadWriteLock* t_writing = nullptr;

void beginWriting(QReadWriteLock* lock)
{
    __tsan_acquire(lock);
    __tsan_acquire(readersOf(lock));
    t_writing = lock;
}

/// A queued call comes after all that was done before it was queued.
bool onEvent(void** arguments)
{
    if (static_cast<QEvent*>(arguments[1])->type() == QEvent::MetaCall)
        __tsan_acquire(arguments[0]);
    return false;
}

} // namespace

extern "C" {

/// The sanitizer sees what these libraries allocate and free, but not the reference counts and the
/// private locks that order it. Nothing of ours is suppressed.
Q_DECL_EXPORT const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt5Core.so\n"
           "called_from_lib:libQt5Gui.so\n"
           "called_from_lib:libQt5Network.so\n"
           "called_from_lib:libQt5SerialPort.so\n"
           "called_from_lib:libglib-2.0.so\n"
           "called_from_lib:libc.so\n"
           "called_from_lib:ld-linux\n";
}

// QMutex, which QRecursiveMutex and QMutexLocker go through too.

void __real__ZN6QMutex4lockEv(QMutex*);
void __wrap__ZN6QMutex4lockEv(QMutex* mutex)
{
    __real__ZN6QMutex4lockEv(mutex);
    __tsan_acquire(mutex);
}

void __real__ZN6QMutex6unlockEv(QMutex*);
void __wrap__ZN6QMutex6unlockEv(QMutex* mutex)
{
    __tsan_release(mutex);
    __real__ZN6QMutex6unlockEv(mutex);
}

bool __real__ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(QWaitCondition*, QMutex*,
                                                              QDeadlineTimer);
bool __wrap__ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(QWaitCondition* condition,
                                                              QMutex* mutex,
                                                              QDeadlineTimer deadline)
{
    __tsan_release(mutex);
    const bool woken =
        __real__ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(condition, mutex, deadline);
    __tsan_acquire(mutex);
    return woken;
}

// QReadWriteLock. No thread of ours holds two at once.

void __real__ZN14QReadWriteLock11lockForReadEv(QReadWriteLock*);
void __wrap__ZN14QReadWriteLock11lockForReadEv(QReadWriteLock* lock)
{
    __real__ZN14QReadWriteLock11lockForReadEv(lock);
    __tsan_acquire(lock);
}

void __real__ZN14QReadWriteLock12lockForWriteEv(QReadWriteLock*);
void __wrap__ZN14QReadWriteLock12lockForWriteEv(QReadWriteLock* lock)
{
    __real__ZN14QReadWriteLock12lockForWriteEv(lock);
    beginWriting(lock);
}

bool __real__ZN14QReadWriteLock15tryLockForWriteEv(QReadWriteLock*);
bool __wrap__ZN14QReadWriteLock15tryLockForWriteEv(QReadWriteLock* lock)
{
    const bool locked = __real__ZN14QReadWriteLock15tryLockForWriteEv(lock);
    if (locked)
        beginWriting(lock);
    return locked;
}

void __real__ZN14QReadWriteLock6unlockEv(QReadWriteLock*);
void __wrap__ZN14QReadWriteLock6unlockEv(QReadWriteLock* lock)
{
    __tsan_release(std::exchange(t_writing, nullptr) == lock ? lock : readersOf(lock));
    __real__ZN14QReadWriteLock6unlockEv(lock);
}

// QThread. Its start is a pthread_create, which the sanitizer sees, but its wait is no join.

void __real__ZN7QThread5startENS_8PriorityE(QThread*, QThread::Priority);
void __wrap__ZN7QThread5startENS_8PriorityE(QThread* thread, QThread::Priority priority)
{
    [[maybe_unused]] static const bool watching =
        QInternal::registerCallback(QInternal::EventNotifyCallback, onEvent);

    QObject::connect(thread, &QThread::finished, [thread] { __tsan_release(thread); });
    __real__ZN7QThread5startENS_8PriorityE(thread, priority);
}

bool __real__ZN7QThread4waitE14QDeadlineTimer(QThread*, QDeadlineTimer);
bool __wrap__ZN7QThread4waitE14QDeadlineTimer(QThread* thread, QDeadlineTimer deadline)
{
    const bool ended = __real__ZN7QThread4waitE14QDeadlineTimer(thread, deadline);
    __tsan_acquire(thread);
    return ended;
}

void __real__ZN7QThread4quitEv(QThread*);
void __wrap__ZN7QThread4quitEv(QThread* thread)
{
    __tsan_release(thread);
    __real__ZN7QThread4quitEv(thread);
}

int __real__ZN7QThread4execEv(QThread*);
int __wrap__ZN7QThread4execEv(QThread* thread)
{
    const int result = __real__ZN7QThread4execEv(thread);
    __tsan_acquire(thread);
    return result;
}

// QMetaObject::activate, behind every emit. Our queued signals go from an object to itself.

void __real__ZN11QMetaObject8activateEP7QObjectPKS_iPPv(QObject*, const QMetaObject*, int, void**);
void __wrap__ZN11QMetaObject8activateEP7QObjectPKS_iPPv(QObject* sender, const QMetaObject* meta,
                                                        int signal, void** arguments)
{
    __tsan_release(sender);
    __real__ZN11QMetaObject8activateEP7QObjectPKS_iPPv(sender, meta, signal, arguments);
}

} // extern "C"

// NOLINTEND(bugprone-reserved-identifier)
