#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

/// Waits until the condition holds, serving the calling thread's events meanwhile. False when it
/// still doesn't after a time that no healthy run needs, however busy the machine.
template <typename Condition>
[[nodiscard]] bool eventually(Condition condition)
{
    constexpr int kPatienceMs = 30'000;
    const QDeadlineTimer deadline(kPatienceMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}
