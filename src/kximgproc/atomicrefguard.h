#pragma once

#include <QtGlobal>

#include <atomic>

/// Counts itself in a counter for as long as it lives.
class CAtomicRefGuard
{
public:
    explicit CAtomicRefGuard(std::atomic<qint32>* counter) : m_pCounter(counter) { ++*m_pCounter; }
    ~CAtomicRefGuard() { --*m_pCounter; }
    Q_DISABLE_COPY_MOVE(CAtomicRefGuard)

private:
    std::atomic<qint32>* const m_pCounter;
};
