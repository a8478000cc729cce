#pragma once

// The PC's system timer: its tick is 65536 / 1193180 s (the timer's input clock divided by
// 65536), and its count restarts at midnight. Every clock of every platform, and the key
// scripts that replay them, count ticks with these functions, so that they always agree.

#include <chrono>
#include <cstdint>

namespace platform {

// One tick in seconds, as a clock reading in seconds counts it: 0.0549254932...
inline constexpr double kTickSeconds = 65536.0 / 1193180.0;
// Ticks of the system timer in one day; the day's last tick lasts to midnight.
inline constexpr std::uint32_t kTicksPerDay = 1573040;
inline constexpr std::chrono::nanoseconds kDay = std::chrono::hours(24);

// Whole ticks in a span of time that is not negative: floor(elapsed / tick), exactly.
std::uint64_t ticksIn(std::chrono::nanoseconds elapsed);
// The first nanosecond at which `ticks` whole ticks have passed: ceil(ticks * tick), exactly.
std::chrono::nanoseconds startOfTick(std::uint64_t ticks);

// The tick count at a time of day (0 .. 24 h): 0 .. kTicksPerDay - 1.
std::uint32_t tickAtTimeOfDay(std::chrono::nanoseconds timeOfDay);
// The time of day at which `tick` begins; kTicksPerDay (the end of the last tick): midnight.
std::chrono::nanoseconds timeOfDayAtTick(std::uint32_t tick);

// --- The simulated PC's time, in which key scripts count ---
// Time since a start at the beginning of tick `startTick`; each console operation costs
// kSimulatedOperationCost unless told otherwise. The simulated PC runs on these rules, and the
// recorder keeps them beside a real machine, so that a script's times mean the same to both.
inline constexpr std::chrono::nanoseconds kSimulatedOperationCost = std::chrono::microseconds(1);

// The tick count `elapsed` after the start.
std::uint32_t simulatedTickCount(std::uint32_t startTick, std::chrono::nanoseconds elapsed);
// When a wait for the tick count to move on from `tick`, begun at `elapsed`, ends: at the start
// of the next tick while the count still reads `tick`, at once otherwise.
std::chrono::nanoseconds simulatedTickWaitEnd(std::uint32_t startTick,
                                              std::chrono::nanoseconds elapsed, std::uint32_t tick);

}  // namespace platform
