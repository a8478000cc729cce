#pragma once

// Keys that reach the keyboard at times of their own: in time order and, at equal times, in
// the order queued. A run of keys queued together costs 16 bytes and 2 bytes a key, so a key
// script of millions of lines fits in a few tens of bytes a line.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "platform/machine.h"

namespace platform::simulated_pc {

class KeyQueue {
  public:
    using Nanoseconds = std::chrono::nanoseconds;

    // Keys that reach the keyboard together at `at`; std::length_error past 4 G keys.
    void add(Nanoseconds at, std::span<const KeyEvent> keys);
    // When the next key reaches the keyboard; nullopt when no key is left.
    std::optional<Nanoseconds> nextTime() const;
    // The next key, taken; only when there is one.
    KeyEvent take();

  private:
    struct Run {
        Nanoseconds at;
        std::uint32_t first;  // in keys_
        std::uint32_t count;
    };
    std::deque<Run> runs_;
    std::vector<KeyEvent> keys_;  // every run's keys, cleared when no run is left
};

}  // namespace platform::simulated_pc
