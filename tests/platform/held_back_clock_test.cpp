#include "platform/held_back_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::HeldBackClock;
using platform::TickClock;
using Reading = std::optional<std::chrono::nanoseconds>;

TEST(HeldBackClock, HoldsBackTheNewPartOfEachNoticeableWait) {
    struct Case {
        const char* name;
        std::vector<Reading> readings;  // the first at startFollowing, the others at each look
        std::chrono::nanoseconds heldBack;
    };
    const Case cases[] = {
        {"3 ms and 3 ms more", {0ms, 3ms, 6ms}, 6ms},
        {"only the waiting after the start counts", {5ms, 8ms}, 3ms},
        {"less than 2 ms between looks is waking up", {0ms, 1ms, 2500us, 4ms}, 0ms},
        {"2 ms is noticeable", {0ms, 2ms}, 2ms},
        {"a look that gets nothing leaves the last reading", {0ms, std::nullopt, 3ms}, 3ms},
        {"a system that never tells", {std::nullopt, std::nullopt}, 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        const TickClock::Clock::time_point anchor{};
        HeldBackClock clock(TickClock(12h, anchor), [&] { return c.readings.at(next++); });
        clock.startFollowing();
        while (next < c.readings.size()) {
            clock.followRunDelay();
        }
        EXPECT_EQ(clock.heldBack(), c.heldBack);
        EXPECT_EQ(clock.timeOfDayAt(anchor + 1s), 12h + 1s - c.heldBack);
        clock.catchUp();
        EXPECT_EQ(clock.timeOfDayAt(anchor + 1s), 12h + 1s);
    }
}

}  // namespace
