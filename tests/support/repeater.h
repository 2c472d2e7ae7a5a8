#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <thread>

/// Repeats a step on a thread of its own for as long as it lives.
class Repeater
{
public:
    explicit Repeater(std::function<void()> step)
        : m_thread([this, step = std::move(step)] {
              while (m_wanted) {
                  step();
                  std::this_thread::yield();
              }
          })
    {}

    ~Repeater()
    {
        m_wanted = false;
        m_thread.join();
    }

    Q_DISABLE_COPY_MOVE(Repeater)

private:
    std::atomic<bool> m_wanted{true};
    std::thread m_thread;
};
