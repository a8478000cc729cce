#pragma once

// The desktop's tick clock, held back by the time a busy machine kept the program waiting for
// a processor, when that wait made it miss a tick: that time does not pass for the program, so
// that a paced attempt step never finds the clock moved on by it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/tick_clock.h"

namespace platform {

class HeldBackClock {
  public:
    using Clock = TickClock::Clock;
    // How long the program has waited for a processor so far; nothing when nobody tells.
    using RunDelaySource = std::function<std::optional<std::chrono::nanoseconds>()>;

    HeldBackClock(TickClock clock, RunDelaySource runDelay)
        : clock_(clock), runDelay_(std::move(runDelay)) {}

    // Only the waiting for a processor from now on holds the clock back.
    void startFollowing();
    // Holds the clock back by the waiting since the last look (at `now`), when it is more than
    // the usual latency of waking up and it made the program miss a tick: the tick count moved
    // on during it. A wait within a tick costs the game nothing (it sleeps to the next tick
    // anyway); leaving it out too would slow the game's pace on every busy machine.
    void followRunDelay(Clock::time_point now);
    // The same after a wait for the tick that began at `until`, at `now`: the program would
    // have waited until then anyway, so only what it waited for a processor past `until` can
    // have made it miss a tick.
    void followWaitUntil(Clock::time_point until, Clock::time_point now);
    // Lets the clock catch up with the time of day (not while it stands still).
    void catchUp() {
        if (!stopped_) {
            clock_.catchUp();
        }
    }
    // Holds the clock back by `delay`: time that does not pass for the program.
    void holdBack(std::chrono::nanoseconds delay) { clock_.holdBack(delay); }
    // The clock stands still from `t` (the window is hidden) until it goes on, held back by
    // the time it stood.
    void standStill(Clock::time_point t);
    void goOn(Clock::time_point t);
    bool standingStill() const { return stopped_; }

    std::uint32_t tickAt(Clock::time_point t) const { return clock_.tickAt(seen(t)); }
    Clock::time_point nextTickAfter(Clock::time_point t) const { return clock_.nextTickAfter(t); }
    std::chrono::nanoseconds timeOfDayAt(Clock::time_point t) const {
        return clock_.timeOfDayAt(seen(t));
    }
    // How far the clock is held back now.
    std::chrono::nanoseconds heldBack() const { return clock_.lag(); }

  private:
    // Holds back by the waiting since the last look, as much of it as `longest` allows.
    void follow(Clock::time_point now, std::chrono::nanoseconds longest);
    // The moment the program sees at `t`.
    Clock::time_point seen(Clock::time_point t) const { return stopped_ ? stoppedAt_ : t; }

    TickClock clock_;
    bool stopped_ = false;
    Clock::time_point stoppedAt_{};
    RunDelaySource runDelay_;
    std::chrono::nanoseconds lastRunDelay_{};
};

}  // namespace platform
