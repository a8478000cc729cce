#include "platform/sdl/tick_clock.h"

#include <algorithm>
#include <ctime>

#include "platform/machine.h"

namespace platform::sdl {
namespace {

constexpr std::int64_t kNanosecondsPerDay = 86'400'000'000'000;
// One tick is 65536 / 1193180 s (the timer's input clock divided by 65536): in nanoseconds,
// kTickNanoseconds / kTickScale.
__extension__ using Wide = __int128;
constexpr Wide kTickNanoseconds = 16'384'000'000'000;
constexpr Wide kTickScale = 298'295;

// Ticks at a nanosecond of the day; the last tick of the day lasts to midnight.
std::int64_t tickOf(std::int64_t dayNs) {
    const auto tick = static_cast<std::int64_t>(Wide{dayNs} * kTickScale / kTickNanoseconds);
    return std::min<std::int64_t>(tick, kTicksPerDay - 1);
}

// The nanosecond of the day at which `tick` begins (kTicksPerDay: midnight).
std::int64_t tickStart(std::int64_t tick) {
    if (tick >= kTicksPerDay) {
        return kNanosecondsPerDay;
    }
    return static_cast<std::int64_t>((Wide{tick} * kTickNanoseconds + kTickScale - 1) / kTickScale);
}

}  // namespace

TickClock::TickClock(Nanoseconds timeOfDay, Clock::time_point anchor)
    : timeOfDay_(timeOfDay), anchor_(anchor) {}

TickClock TickClock::anchoredNow() {
    const auto anchor = Clock::now();
    return TickClock(localTimeOfDay(), anchor);
}

TickClock::Nanoseconds TickClock::timeOfDayAt(Clock::time_point t) const {
    const std::int64_t ns = (timeOfDay_ + (t - anchor_) - lag_).count() % kNanosecondsPerDay;
    return Nanoseconds(ns < 0 ? ns + kNanosecondsPerDay : ns);
}

std::uint32_t TickClock::tickAt(Clock::time_point t) const {
    return static_cast<std::uint32_t>(tickOf(timeOfDayAt(t).count()));
}

TickClock::Clock::time_point TickClock::nextTickAfter(Clock::time_point t) const {
    const std::int64_t now = timeOfDayAt(t).count();
    const std::int64_t next = tickStart(tickOf(now) + 1);
    return t + Nanoseconds(next - now);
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

}  // namespace platform::sdl
