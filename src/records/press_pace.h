#pragma once

// Whether a lift's counted presses came faster or more evenly than a person presses: a lift
// that is "assisted" (a program, a key held to auto-repeat, keys typed ahead) is kept in the
// table but listed apart.

#include <chrono>
#include <cstddef>
#include <span>

namespace records {

// More than 22 presses a second on average through a lift: the fastest people tap about 15
// to 20 times a second, with two fingers on two keys hardly more. (A recording from the
// window holds each key at the poll that took it, two polls on each 55 ms tick of the PC
// timer, so only the average rate survives in it, not each interval.)
inline constexpr std::chrono::milliseconds kFastestHumanInterval{45};
// A person's intervals spread by a few hundredths of their mean at the very least; a timer,
// a script or auto-repeat keeps them within a few milliseconds, and a recording of a person
// skips or doubles a tick now and then.
inline constexpr double kEvenestHumanVariation = 0.02;
// Evenness is judged on this many intervals or more.
inline constexpr std::size_t kIntervalsForEvenness = 10;

struct PressPace {
    std::size_t intervals = 0;
    std::chrono::nanoseconds meanInterval{};
    double variation = 0;  // the intervals' standard deviation over their mean
    bool tooFast = false;
    bool tooEven = false;
    bool assisted() const { return tooFast || tooEven; }
};

// The pace of presses at `times` (in time order). Fewer than three presses show no pace.
PressPace pressPace(std::span<const std::chrono::nanoseconds> times);

}  // namespace records
