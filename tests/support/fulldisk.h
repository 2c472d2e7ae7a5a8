#pragma once

#include <csignal>
#include <sys/resource.h>

/// While it lives, this process can open files but write no more than a few bytes into one.
class FullDisk
{
public:
    FullDisk() : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        constexpr rlim_t kRoomBytes = 8;
        getrlimit(RLIMIT_FSIZE, &m_previousLimit);
        const rlimit limit = {kRoomBytes, m_previousLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_previousLimit);
        std::signal(SIGXFSZ, m_previousHandler);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    void (*m_previousHandler)(int);
    rlimit m_previousLimit = {};
};
