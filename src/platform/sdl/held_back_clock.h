#pragma once

// The desktop's tick clock, held back by the time a busy machine kept the program waiting for
// a processor: that time does not pass for the program, so that a paced attempt step never
// finds the clock moved on by it.

#include <chrono>
#include <cstdint>

#include "platform/posix/local_time.h"
#include "platform/posix/run_delay.h"
#include "platform/tick_clock.h"

namespace platform::sdl {

class HeldBackClock {
  public:
    using Clock = TickClock::Clock;

    HeldBackClock() : clock_(TickClock::anchoredNow(posix::localTimeOfDay())) {}

    // Only the waiting for a processor from now on holds the clock back.
    void startFollowing();
    // Holds the clock back by the waiting since the last look, when it is more than the usual
    // latency of waking up.
    void followRunDelay();
    // Lets the clock catch up with the time of day.
    void catchUp() { clock_.catchUp(); }

    std::uint32_t tickAt(Clock::time_point t) const { return clock_.tickAt(t); }
    Clock::time_point nextTickAfter(Clock::time_point t) const { return clock_.nextTickAfter(t); }
    std::chrono::nanoseconds timeOfDayAt(Clock::time_point t) const {
        return clock_.timeOfDayAt(t);
    }

  private:
    TickClock clock_;
    RunDelay runDelay_;
    std::chrono::nanoseconds lastRunDelay_{};
};

}  // namespace platform::sdl
