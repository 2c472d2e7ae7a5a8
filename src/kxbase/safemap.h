#pragma once

#include <QList>
#include <QMap>
#include <QMutex>

/// An ordered map that any thread may use. Every operation holds the map's lock for its whole run,
/// callbacks included. A callback may read the same map, but must not add or remove entries.
///
/// The map never frees what its values point to: the owner does, in the callback of Clear.
template <typename K, typename V>
class CSafeMap
{
public:
    using ValueCallback = void (*)(V& value, void* context);
    using KeyValueCallback = void (*)(const K& key, V& value, void* context);
    using Predicate = bool (*)(const K& key, V& value, void* context);
    using Factory = V (*)(const K& key, void* context);

    CSafeMap() = default;
    Q_DISABLE_COPY_MOVE(CSafeMap)

    /// Replaces a value that the key already has.
    void Insert(const K& key, const V& value)
    {
        QMutexLocker lock(&m_mutex);
        m_map.insert(key, value);
    }

    V Value(const K& key, const V& defaultValue) const
    {
        QMutexLocker lock(&m_mutex);
        return m_map.value(key, defaultValue);
    }

    /// Adds a default entry for an absent key. The reference is used without the lock, so the entry
    /// must be the caller's alone; it stays in place while other entries come and go.
    V& operator[](const K& key)
    {
        QMutexLocker lock(&m_mutex);
        return m_map[key];
    }

    bool Contains(const K& key) const
    {
        QMutexLocker lock(&m_mutex);
        return m_map.contains(key);
    }

    /// @return the number of entries removed, 0 or 1.
    int Remove(const K& key)
    {
        QMutexLocker lock(&m_mutex);
        return m_map.remove(key);
    }

    /// A default-constructed value answers for an absent key.
    V Take(const K& key)
    {
        QMutexLocker lock(&m_mutex);
        return m_map.take(key);
    }

    int Size() const
    {
        QMutexLocker lock(&m_mutex);
        return m_map.size();
    }

    QList<K> Keys() const
    {
        QMutexLocker lock(&m_mutex);
        return m_map.keys();
    }

    /// Walks in key order. A null callback returns at once, without the lock.
    void ForEach(ValueCallback callback, void* context = nullptr) { walk(callback, context); }
    void ForEach(KeyValueCallback callback, void* context = nullptr) { walk(callback, context); }

    /// Walks in key order until the predicate holds. A null one gives false, without the lock.
    bool FindIf(Predicate predicate, void* context = nullptr)
    {
        if (!predicate)
            return false;
        QMutexLocker lock(&m_mutex);
        for (auto entry = m_map.begin(); entry != m_map.end(); ++entry) {
            if (predicate(entry.key(), entry.value(), context))
                return true;
        }
        return false;
    }

    /// Calls back for one entry. False when the key is absent.
    bool Visit(const K& key, ValueCallback callback, void* context = nullptr)
    {
        return visit(key, callback, context);
    }
    bool Visit(const K& key, KeyValueCallback callback, void* context = nullptr)
    {
        return visit(key, callback, context);
    }

    /// Stores whatever the factory makes for an absent key, so a failure is remembered too.
    V GetOrCreate(const K& key, Factory factory, void* context = nullptr)
    {
        QMutexLocker lock(&m_mutex);
        const auto entry = m_map.constFind(key);
        if (entry != m_map.constEnd())
            return entry.value();
        return m_map.insert(key, factory(key, context)).value();
    }

    /// Calls back for every entry, if there is a callback, and then removes them all.
    void Clear(ValueCallback callback = nullptr, void* context = nullptr)
    {
        clear(callback, context);
    }
    void Clear(KeyValueCallback callback, void* context = nullptr) { clear(callback, context); }

    /// For an owner that needs several steps to be one: hold m_mutex around them.
    QMap<K, V> m_map;
    mutable QRecursiveMutex m_mutex;

private:
    using Entry = typename QMap<K, V>::iterator;

    static void call(ValueCallback callback, Entry entry, void* context)
    {
        callback(entry.value(), context);
    }

    static void call(KeyValueCallback callback, Entry entry, void* context)
    {
        callback(entry.key(), entry.value(), context);
    }

    template <typename Callback>
    void walk(Callback callback, void* context)
    {
        if (!callback)
            return;
        QMutexLocker lock(&m_mutex);
        for (auto entry = m_map.begin(); entry != m_map.end(); ++entry)
            call(callback, entry, context);
    }

    template <typename Callback>
    bool visit(const K& key, Callback callback, void* context)
    {
        QMutexLocker lock(&m_mutex);
        const auto entry = m_map.find(key);
        if (entry == m_map.end())
            return false;
        call(callback, entry, context);
        return true;
    }

    template <typename Callback>
    void clear(Callback callback, void* context)
    {
        QMutexLocker lock(&m_mutex);
        walk(callback, context);
        m_map.clear();
    }
};
