#pragma once

#include <QThread>

#include <atomic>

/// Makes a thread linger after its run has returned, which is when deleting it would still abort.
class SlowEnding
{
public:
    explicit SlowEnding(QThread& thread)
    {
        QObject::connect(&thread, &QThread::finished, [this] {
            QThread::msleep(1);
            m_over = true;
        });
    }

    bool isOver() const { return m_over; }

private:
    std::atomic<bool> m_over{false};
};
