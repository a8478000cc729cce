#include "platform/posix/run_delay.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(RunDelay, ReadsTheThreadsWaitingWhereTheSystemTellsIt) {
    if (::access("/proc/thread-self/schedstat", R_OK) != 0) {
        GTEST_SKIP() << "this system does not tell a thread's waiting";
    }
    const platform::RunDelay delay;
    const auto first = delay.read();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(first->count(), 0);
    const auto second = delay.read();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(*second, *first);
}

}  // namespace
