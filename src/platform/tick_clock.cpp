/*
 * Turns moments of a steady clock into times of day and ticks, all through timeOfDayAt, which
 * subtracts the lag.
 */
#include "platform/tick_clock.h"

#include "platform/pc_timer.h"

namespace platform {
TickClock::TickClock(Nanoseconds timeOfDay, Clock::time_point anchor)
    : timeOfDay_(timeOfDay), anchor_(anchor) {}

TickClock TickClock::anchoredNow(Nanoseconds timeOfDayNow) {
    return TickClock(timeOfDayNow, Clock::now());
}

TickClock::Nanoseconds TickClock::timeOfDayAt(Clock::time_point t) const {
    const Nanoseconds ns = (timeOfDay_ + (t - anchor_) - lag_) % kDay;
    // The remainder keeps its sign, so a moment before midnight comes out negative and one day is
    // added.
    return ns < Nanoseconds::zero() ? ns + kDay : ns;
}

std::uint32_t TickClock::tickAt(Clock::time_point t) const {
    return tickAtTimeOfDay(timeOfDayAt(t));
}

TickClock::Clock::time_point TickClock::nextTickAfter(Clock::time_point t) const {
    const Nanoseconds now = timeOfDayAt(t);
    return t + (timeOfDayAtTick(tickAtTimeOfDay(now) + 1) - now);
}

}  // namespace platform
