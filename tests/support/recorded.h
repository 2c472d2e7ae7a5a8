#pragma once

#include <mutex>
#include <utility>
#include <vector>

/// A list that the library's threads add to while the test reads it.
template <typename T>
class Recorded
{
public:
    void add(T item)
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
    }

    std::vector<T> all() const
    {
        const std::lock_guard lock(m_mutex);
        return m_items;
    }

    /// All that was added since the last take.
    std::vector<T> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_items, {});
    }

    int size() const
    {
        const std::lock_guard lock(m_mutex);
        return static_cast<int>(m_items.size());
    }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_items;
};
