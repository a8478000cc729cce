#include "platform/pc_timer.h"

#include <algorithm>

namespace platform {
namespace {

// One tick in nanoseconds is kTickNanoseconds / kTickFraction (65536e9 / 1193180 in lowest
// terms), so whole ticks come from integer arithmetic alone.
constexpr std::int64_t kTickNanoseconds = 3'276'800'000'000;
constexpr std::int64_t kTickFraction = 59'659;

}  // namespace

std::uint64_t ticksIn(std::chrono::nanoseconds elapsed) {
    // floor(ns * F / N) in parts that cannot overflow.
    const std::int64_t ns = elapsed.count();
    const std::int64_t whole = ns / kTickNanoseconds;
    const std::int64_t rest = ns % kTickNanoseconds;
    return static_cast<std::uint64_t>(whole * kTickFraction +
                                      rest * kTickFraction / kTickNanoseconds);
}

std::chrono::nanoseconds startOfTick(std::uint64_t ticks) {
    // ceil(ticks * N / F) in parts that cannot overflow.
    const auto whole = static_cast<std::int64_t>(ticks / kTickFraction);
    const auto rest = static_cast<std::int64_t>(ticks % kTickFraction);
    return std::chrono::nanoseconds(whole * kTickNanoseconds +
                                    (rest * kTickNanoseconds + kTickFraction - 1) / kTickFraction);
}

std::uint32_t tickAtTimeOfDay(std::chrono::nanoseconds timeOfDay) {
    // The count restarts before the day's last fraction of a tick is over: that fraction
    // belongs to the last tick.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(ticksIn(timeOfDay), kTicksPerDay - 1));
}

std::chrono::nanoseconds timeOfDayAtTick(std::uint32_t tick) {
    return tick >= kTicksPerDay ? kDay : startOfTick(tick);
}

std::uint32_t simulatedTickCount(std::uint32_t startTick, std::chrono::nanoseconds elapsed) {
    return static_cast<std::uint32_t>((startTick + ticksIn(elapsed)) % kTicksPerDay);
}

std::chrono::nanoseconds simulatedTickWaitEnd(std::uint32_t startTick,
                                              std::chrono::nanoseconds elapsed,
                                              std::uint32_t tick) {
    if (simulatedTickCount(startTick, elapsed) != tick) {
        return elapsed;
    }
    return startOfTick(ticksIn(elapsed) + 1);
}

}  // namespace platform
