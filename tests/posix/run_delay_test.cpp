/*
 * Checks the parser of a schedstat line on fixed texts, then reads the running thread's own
 * waiting twice through RunDelay where the system offers it.
 */
#include "platform/posix/run_delay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>

namespace {

using std::chrono::nanoseconds;

TEST(RunDelay, IsTheSecondNumberOfTheSchedstatLine) {
    struct Case {
        const char* line;
        std::optional<nanoseconds> waiting;
    };
    // The first number may fill 64 unsigned bits, but the second must fit signed nanoseconds:
    // 9223372036854775807 passes, one more gives nullopt. The first is still checked, so "x 5 1"
    // fails though its second number is good.
    const Case cases[] = {
        {"1234567 890123 45\n", nanoseconds(890123)},
        {"5 0 1\n", nanoseconds(0)},
        {"18446744073709551615 9223372036854775807 1\n", nanoseconds::max()},
        {"1234567 890123", nanoseconds(890123)},  // cut after the waiting
        {"1234567\n", std::nullopt},
        {"1234567 ", std::nullopt},
        {"1234567 -5 1\n", std::nullopt},
        {"1234567 9223372036854775808 1\n", std::nullopt},  // past the nanoseconds' range
        {"", std::nullopt},
        {"x 5 1\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::parseRunDelay(c.line), c.waiting) << c.line;
    }
}

TEST(RunDelay, ReadsTheThreadsWaitingWhereTheSystemTellsIt) {
    if (::access("/proc/thread-self/schedstat", R_OK) != 0) {
        GTEST_SKIP() << "this system does not tell a thread's waiting";
    }
    const platform::RunDelay delay;
    const auto first = delay.read();
    // An assertion, not an expectation, as the next line dereferences the optional.
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(first->count(), 0);
    const auto second = delay.read();
    ASSERT_TRUE(second.has_value());
    // The waiting adds up over the thread's life, so equal readings are fine: the thread may not
    // have waited in between.
    EXPECT_GE(*second, *first);
}

}  // namespace
