#pragma once

// The PC's timer tick count since local midnight, from a monotonic clock anchored once to the
// local time of day, so that setting the system clock never makes the game jump or hang.

#include <chrono>
#include <cstdint>

namespace platform {

class TickClock {
  public:
    using Clock = std::chrono::steady_clock;
    using Nanoseconds = std::chrono::nanoseconds;

    // `timeOfDay` is the local time since midnight at the moment `anchor`.
    TickClock(Nanoseconds timeOfDay, Clock::time_point anchor);
    // Anchored at this moment to `timeOfDayNow`, the local time of day as the host tells it.
    static TickClock anchoredNow(Nanoseconds timeOfDayNow);

    // Ticks since midnight at `t` (0 .. kTicksPerDay - 1).
    std::uint32_t tickAt(Clock::time_point t) const;
    // The first moment after `t` at which the tick count moves on.
    Clock::time_point nextTickAfter(Clock::time_point t) const;
    // The time of day the clock shows at `t`.
    Nanoseconds timeOfDayAt(Clock::time_point t) const;

    // Holds the clock back by `delay`: time in which the program was kept from running
    // (scheduled out on a busy machine) does not pass for it.
    void holdBack(Nanoseconds delay) { lag_ += delay; }
    // Lets the clock catch up with the time of day.
    void catchUp() { lag_ = Nanoseconds::zero(); }
    Nanoseconds lag() const { return lag_; }

  private:
    Nanoseconds timeOfDay_;
    Clock::time_point anchor_;
    Nanoseconds lag_{};
};

}  // namespace platform
