#pragma once

/// @file
/// What this process holds of the system's.

#include <QDir>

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

inline bool isLoaded(const QString& library)
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}
