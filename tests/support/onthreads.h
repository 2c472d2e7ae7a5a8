#pragma once

#include <thread>
#include <vector>

/// Runs work(0) to work(count - 1), each on a thread of its own, and waits for them all.
template <typename Work>
void onThreads(int count, Work work)
{
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (int index = 0; index < count; ++index)
        threads.emplace_back(work, index);
    for (std::thread& thread : threads)
        thread.join();
}
