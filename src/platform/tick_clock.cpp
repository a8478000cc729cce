#include "platform/tick_clock.h"

#include <algorithm>
#include <ctime>

#include "platform/pc_timer.h"

namespace platform {
TickClock::TickClock(Nanoseconds timeOfDay, Clock::time_point anchor)
    : timeOfDay_(timeOfDay), anchor_(anchor) {}

TickClock TickClock::anchoredNow() {
    const auto anchor = Clock::now();
    return TickClock(localTimeOfDay(), anchor);
}

TickClock::Nanoseconds TickClock::timeOfDayAt(Clock::time_point t) const {
    const Nanoseconds ns = (timeOfDay_ + (t - anchor_) - lag_) % kDay;
    return ns < Nanoseconds::zero() ? ns + kDay : ns;
}

std::uint32_t TickClock::tickAt(Clock::time_point t) const {
    return tickAtTimeOfDay(timeOfDayAt(t));
}

TickClock::Clock::time_point TickClock::nextTickAfter(Clock::time_point t) const {
    const Nanoseconds now = timeOfDayAt(t);
    return t + (timeOfDayAtTick(tickAtTimeOfDay(now) + 1) - now);
}

std::chrono::nanoseconds localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    using namespace std::chrono;
    return hours(local.tm_hour) + minutes(local.tm_min) + seconds(std::min(local.tm_sec, 59)) +
           nanoseconds(now.tv_nsec);
}

}  // namespace platform
