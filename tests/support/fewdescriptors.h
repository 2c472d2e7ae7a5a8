#pragma once

#include <sys/resource.h>
#include <unistd.h>

/// While it lives, this process can open one more file or socket, or none.
class FewDescriptors
{
public:
    enum Left {
        kNone,
        kOne
    };

    explicit FewDescriptors(Left left)
    {
        const int lowestFree = dup(STDERR_FILENO);
        close(lowestFree);
        getrlimit(RLIMIT_NOFILE, &m_previousLimit);
        const rlimit limit = {static_cast<rlim_t>(lowestFree + left), m_previousLimit.rlim_max};
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    ~FewDescriptors() { setrlimit(RLIMIT_NOFILE, &m_previousLimit); }

    FewDescriptors(const FewDescriptors&) = delete;
    FewDescriptors& operator=(const FewDescriptors&) = delete;

private:
    rlimit m_previousLimit = {};
};
