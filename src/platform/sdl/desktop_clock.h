#pragma once

// The time the desktop machine reads, the waits it makes and the time a busy machine takes from
// it: the system's (the steady clock, SDL's wait for an event, the host's run delay), or a test's
// own, in which time passes only when the machine waits.

#include <chrono>
#include <optional>

namespace platform::sdl {

class DesktopClock {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~DesktopClock() = default;

    virtual Clock::time_point now() = 0;
    virtual void sleepUntil(Clock::time_point t) = 0;
    // Waits until the desktop has an event or `timeout` has passed (nullopt: until an event).
    virtual void waitForEvent(std::optional<std::chrono::milliseconds> timeout) = 0;
    // How long the calling thread has waited for a processor so far: time that passed, but
    // not for the program (nothing when nobody tells).
    virtual std::optional<std::chrono::nanoseconds> runDelay() = 0;

    // The system's, for every machine that is given none.
    static DesktopClock& system();
};

}  // namespace platform::sdl
