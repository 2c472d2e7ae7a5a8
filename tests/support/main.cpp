#include "support/application.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

// The sanitizers guess at the size of a loaded library's thread-local block from its address, and
// now and then crash on a wrong guess.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" Q_DECL_EXPORT const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

extern "C" Q_DECL_EXPORT const char* __tsan_default_options()
{
    return "intercept_tls_get_addr=0";
}
// NOLINTEND(bugprone-reserved-identifier)

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    startApplication();
    LogCapture::install();
    const int result = RUN_ALL_TESTS();
    g_application.reset();
    return result;
}
