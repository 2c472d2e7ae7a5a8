#pragma once

#include <QList>
#include <QMutex>

/// A list that any thread may use. Every operation holds the list's lock for its whole run,
/// callbacks included. A callback may read the same list, but must not add or remove items.
///
/// The list never frees what its items point to: the owner does, in the callback of Clear.
template <typename T>
class CSafeList
{
public:
    using ItemCallback = void (*)(T& item, void* context);

    CSafeList() = default;
    Q_DISABLE_COPY_MOVE(CSafeList)

    void Append(const T& item)
    {
        QMutexLocker lock(&m_mutex);
        m_list.append(item);
    }

    /// The default answers for an empty list.
    T TakeFirst(const T& defaultValue)
    {
        QMutexLocker lock(&m_mutex);
        return m_list.isEmpty() ? defaultValue : m_list.takeFirst();
    }

    bool RemoveOne(const T& item)
    {
        QMutexLocker lock(&m_mutex);
        return m_list.removeOne(item);
    }

    int RemoveAll(const T& item)
    {
        QMutexLocker lock(&m_mutex);
        return m_list.removeAll(item);
    }

    int Size() const
    {
        QMutexLocker lock(&m_mutex);
        return m_list.size();
    }

    /// A copy of the list as it is now, to walk without the lock.
    QList<T> Items() const
    {
        QMutexLocker lock(&m_mutex);
        return QList<T>(m_list.cbegin(), m_list.cend());
    }

    /// Walks from front to back. A null callback returns at once, without the lock.
    void ForEach(ItemCallback callback, void* context = nullptr)
    {
        if (!callback)
            return;
        QMutexLocker lock(&m_mutex);
        for (T& item : m_list)
            callback(item, context);
    }

    /// Calls back for every item, if there is a callback, and then removes them all.
    void Clear(ItemCallback callback = nullptr, void* context = nullptr)
    {
        QMutexLocker lock(&m_mutex);
        ForEach(callback, context);
        m_list.clear();
    }

    /// For an owner that needs several steps to be one: hold m_mutex around them.
    QList<T> m_list;
    mutable QRecursiveMutex m_mutex;
};
