#pragma once

// The desktop's clock on Windows: the steady clock's time, waits that wake at once for a
// message of the window, and the system's finer timer only while a lift paces itself.

#include <optional>

#include "platform/tick_clock.h"

namespace platform::windows {

class WindowsClock {
  public:
    using Clock = TickClock::Clock;

    WindowsClock() = default;
    WindowsClock(const WindowsClock&) = delete;
    WindowsClock& operator=(const WindowsClock&) = delete;
    ~WindowsClock() { pace(false); }

    static Clock::time_point now() { return Clock::now(); }
    // Waits for a message of the window or until `until` (none: for a message alone).
    static void waitUntil(std::optional<Clock::time_point> until);
    // The finer timer on or off: it costs the whole system power.
    void pace(bool on);

  private:
    bool pacing_ = false;
};

}  // namespace platform::windows
