#pragma once

// A machine that a key script plays on: its time is simulated, and keys and actions are queued
// on it at moments of that time. The simulated PC (simulated_pc/simulated_pc.h) is one; key scripts
// (script/) play on this interface alone.

#include <chrono>
#include <functional>
#include <span>

#include "platform/machine.h"

namespace platform {

class ScriptedMachine : public Machine {
  public:
    using Nanoseconds = std::chrono::nanoseconds;

    // Simulated time since start.
    virtual Nanoseconds elapsed() const = 0;
    // A key press that reaches the keyboard at `at` since start; same times keep their order.
    virtual void queueKey(Nanoseconds at, KeyEvent key) = 0;
    // Key presses that reach the keyboard at `at`, in their order.
    virtual void queueKeys(Nanoseconds at, std::span<const KeyEvent> keys) = 0;
    // Something that happens at `at` since start, run at the first machine call at or after it
    // (a screenshot, the end of a run). It may throw CloseRequested.
    virtual void scheduleAction(Nanoseconds at, std::function<void()> action) = 0;
};

}  // namespace platform
