/*
 * Checks the clock that turns a time of day and a moment of a running clock into the PC timer's
 * tick count. The moments are made by adding to kAnchor, so no test waits for real time.
 */
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/pc_timer.h"

namespace {

using platform::TickClock;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Any moment would do: the constructor ties the given time of day to it, and the results depend on
// the distance from it.
const TickClock::Clock::time_point kAnchor{hours(1000)};

TEST(TickClock, CountsWholeTicksSinceMidnight) {
    struct Case {
        nanoseconds timeOfDay;
        std::uint32_t tick;
    };
    // A day is 1573040.04 ticks long. The odd 2.1 ms belong to the last tick, which therefore
    // lasts about 57 ms, and the count restarts at midnight itself.
    const Case cases[] = {
        {nanoseconds(0), 0},
        {nanoseconds(54'925'493), 0},  // just before the first tick ends
        {nanoseconds(54'925'494), 1},
        {hours(12), 786'520},
        {hours(24) - nanoseconds(1), platform::kTicksPerDay - 1},  // the last tick is longer
        {hours(24) - milliseconds(3), platform::kTicksPerDay - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeOfDay.count());
        EXPECT_EQ(TickClock(c.timeOfDay, kAnchor).tickAt(kAnchor), c.tick);
    }
}

TEST(TickClock, RunsOnTheMonotonicClockAndRestartsAtMidnight) {
    const TickClock clock(hours(24) - milliseconds(100), kAnchor);
    EXPECT_EQ(clock.tickAt(kAnchor), platform::kTicksPerDay - 2);
    EXPECT_EQ(clock.tickAt(kAnchor + milliseconds(99)), platform::kTicksPerDay - 1);
    EXPECT_EQ(clock.tickAt(kAnchor + milliseconds(100)), 0u);
    EXPECT_EQ(clock.tickAt(kAnchor + hours(24) + milliseconds(100)), 0u);  // a day later
}

TEST(TickClock, NextTickIsTheFirstMomentOfTheNextCount) {
    // Times across the day, midnight included: the count moves on exactly there.
    for (std::int64_t ms : {0LL, 1LL, 54LL, 55LL, 43'200'000LL, 86'399'900LL, 86'399'999LL}) {
        SCOPED_TRACE(ms);
        const TickClock clock(milliseconds(ms), kAnchor);
        const auto next = clock.nextTickAfter(kAnchor);
        const std::uint32_t tick = clock.tickAt(kAnchor);
        EXPECT_GT(next, kAnchor);
        EXPECT_EQ(clock.tickAt(next - nanoseconds(1)), tick);
        EXPECT_EQ(clock.tickAt(next), (tick + 1) % platform::kTicksPerDay);
        EXPECT_LE(next - kAnchor, nanoseconds(54'925'494));
    }
}

TEST(TickClock, TicksLastOneClockTickOnAverage) {
    const TickClock clock(nanoseconds(0), kAnchor);
    auto t = kAnchor;
    for (int i = 0; i < 1000; ++i) {
        t = clock.nextTickAfter(t);
    }
    EXPECT_EQ(clock.tickAt(t), 1000u);
    // Rounding each tick up to a whole nanosecond on its own would be about 780 ns off after 1000
    // ticks. Staying within 1 ns needs boundaries worked out from the exact tick length.
    EXPECT_NEAR(std::chrono::duration<double>(t - kAnchor).count(), 1000 * platform::kTickSeconds,
                1e-9);
}

TEST(TickClock, HeldBackTimeDoesNotPassUntilItCatchesUp) {
    TickClock clock(hours(12), kAnchor);
    const std::uint32_t start = clock.tickAt(kAnchor);
    // Takes 500 ms off the time of day, so 500 ms after the anchor it is still 12:00.
    clock.holdBack(milliseconds(500));
    EXPECT_EQ(clock.tickAt(kAnchor + milliseconds(500)), start);
    EXPECT_EQ(clock.timeOfDayAt(kAnchor + milliseconds(500)), hours(12));
    clock.catchUp();
    // The 500 ms come back at once: 500 / 54.93 is 9.1 ticks, so 9 whole ones.
    EXPECT_EQ(clock.tickAt(kAnchor + milliseconds(500)), start + 9);
}

TEST(TickClock, HeldBackOverMidnightStaysWithinTheDay) {
    TickClock clock(milliseconds(10), kAnchor);
    clock.holdBack(milliseconds(30));
    // 10 ms less 30 ms is 20 ms before midnight, which wraps to the end of the day instead of
    // going negative.
    EXPECT_EQ(clock.timeOfDayAt(kAnchor), hours(24) - milliseconds(20));
    EXPECT_EQ(clock.tickAt(kAnchor), platform::kTicksPerDay - 1);
}

}  // namespace
