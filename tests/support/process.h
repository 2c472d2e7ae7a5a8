#pragma once

/// @file
/// What this process holds of the system's.

#include <QDir>

#include <malloc.h>

inline int entriesOf(const char* directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

inline int openDescriptors()
{
    return entriesOf("/proc/self/fd");
}

/// The system still lists a thread for a moment after it has been joined.
inline int runningThreads()
{
    return entriesOf("/proc/self/task");
}

/// Blind under a sanitizer, which brings an allocator of its own.
inline qint64 heapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<qint64>(heap.uordblks) + static_cast<qint64>(heap.hblkhd);
}

inline bool isLoaded(const QString& library)
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}
