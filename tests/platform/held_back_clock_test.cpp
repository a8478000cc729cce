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

// Where a look at the clock falls: a moment after the clock's next tick, so that a wait before
// it of more than that moment crossed the tick.
enum class Look { JustPastATick, MidTick };

std::chrono::nanoseconds pastTheTick(Look look) {
    return look == Look::JustPastATick ? std::chrono::nanoseconds(500us) : 25ms;
}

TEST(HeldBackClock, HoldsBackTheNewPartOfEachNoticeableWaitThatMissedATick) {
    struct Case {
        const char* name;
        // The first reading at startFollowing, the others at each look.
        std::vector<Reading> readings;
        std::chrono::nanoseconds heldBack;
        // Where each look after the first falls (all just past a tick when empty).
        std::vector<Look> looks = {};
    };
    using enum Look;
    const Case cases[] = {
        {"3 ms and 3 ms more", {0ms, 3ms, 6ms}, 6ms},
        {"only the waiting after the start counts", {5ms, 8ms}, 3ms},
        {"less than 2 ms between looks is waking up", {0ms, 1ms, 2500us, 4ms}, 0ms},
        {"2 ms is noticeable", {0ms, 2ms}, 2ms},
        {"a look that gets nothing leaves the last reading", {0ms, std::nullopt, 3ms}, 3ms},
        {"a system that never tells", {std::nullopt, std::nullopt}, 0ms},
        {"a late wake within the tick missed nothing: the pace stays",
         {0ms, 5ms, 20ms},
         0ms,
         {MidTick, MidTick}},
        {"a wait of more than a tick missed one wherever it ends", {0ms, 80ms}, 80ms, {MidTick}},
        {"only the waits that crossed a tick",
         {0ms, 3ms, 10ms, 13ms},
         6ms,
         {JustPastATick, MidTick, JustPastATick}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        const TickClock::Clock::time_point anchor{};
        HeldBackClock clock(TickClock(12h, anchor), [&] { return c.readings.at(next++); });
        clock.startFollowing();
        auto now = anchor;
        while (next < c.readings.size()) {
            const Look look = c.looks.empty() ? JustPastATick : c.looks.at(next - 1);
            now = clock.nextTickAfter(now) + pastTheTick(look);
            clock.followRunDelay(now);
        }
        EXPECT_EQ(clock.heldBack(), c.heldBack);
        EXPECT_EQ(clock.timeOfDayAt(now), 12h + (now - anchor) - c.heldBack);
        clock.catchUp();
        EXPECT_EQ(clock.heldBack(), 0ns);
    }
}

TEST(HeldBackClock, AWaitForATickHoldsBackOnlyWhatWasWaitedPastTheTicksStart) {
    // The program looks just after a tick began and waits for the next one: a wait for a
    // processor before that next tick began costs it nothing, a late wake past a whole tick
    // more makes it miss one.
    struct Case {
        const char* name;
        std::chrono::nanoseconds before;  // waited for a processor before the tick began
        std::chrono::nanoseconds late;    // waited after it: the wake this late
        std::chrono::nanoseconds heldBack;
    };
    const Case cases[] = {
        {"a wait in the tick before, a wake on time", 20ms, 300us, 0ms},
        {"a wait in the tick before, a late wake within the tick", 20ms, 5ms, 0ms},
        {"a late wake within the tick however long", 0ms, 50ms, 0ms},
        {"a late wake past the next tick", 0ms, 60ms, 60ms},
        {"a wait before and a late wake past the next tick: only the late wake", 20ms, 60ms, 60ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TickClock::Clock::time_point anchor{};
        std::chrono::nanoseconds reading{};
        HeldBackClock clock(TickClock(12h, anchor), [&] { return Reading(reading); });
        clock.startFollowing();
        const auto looked = clock.nextTickAfter(anchor) + 1ms;
        clock.followRunDelay(looked);
        const auto until = clock.nextTickAfter(looked);
        reading = c.before + c.late;
        clock.followWaitUntil(until, until + c.late);
        EXPECT_EQ(clock.heldBack(), c.heldBack);
    }
}

}  // namespace
