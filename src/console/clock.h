#pragma once

// The program's clock: the PC timer's ticks since midnight, read as seconds, and the wait for
// the next tick.

#include <cstdint>

#include "console/keyboard.h"
#include "platform/machine.h"
#include "platform/pc_timer.h"

namespace console {

// The clock reads whole ticks of the PC's timer in seconds and restarts at 0 at midnight,
// after a day's ticks.
inline constexpr double kClockSecondsPerDay = platform::kTicksPerDay * platform::kTickSeconds;

class Clock {
  public:
    // The keyboard is told of each reading: a key poll right after one never sleeps.
    Clock(platform::Machine& machine, Keyboard& keyboard)
        : machine_(machine), keyboard_(keyboard) {}

    // At the program's start, within its operation: the tick that a wait before any reading
    // moves on from.
    void start() { lastTick_ = machine_.tickCount(); }
    // Seconds since midnight, in whole ticks.
    double read();
    // Sleeps until the clock has moved on from its last reading (a wait that reads no keys).
    void waitForNextTick();

  private:
    platform::Machine& machine_;
    Keyboard& keyboard_;
    std::uint32_t lastTick_ = 0;
};

}  // namespace console
