#pragma once

// The keyboard buffer: keys typed and not yet taken, in the order typed.

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>

#include "console/text.h"
#include "platform/machine.h"

namespace console {

class Keyboard {
  public:
    explicit Keyboard(platform::Machine& machine);

    // One key without waiting: "" when none was typed, one character for an ordinary key,
    // code 0 and the scan code for an extended key. While the buffer is empty a poll lets the
    // machine sleep: not at all when the clock was read since the last poll (the caller paces
    // itself on it), briefly when the screen changed since the last poll that could sleep (a
    // loop that draws goes on drawing), and otherwise until a key comes, however long that
    // takes (nothing on the screen can change without one).
    Text readKey();

    // Waits for the next key, typed-ahead ones first, within an operation charged already:
    // the line input waits for every key of its line as part of its one operation.
    platform::KeyEvent nextKey();

    // The keys taken from the machine and not yet read: typed ahead.
    std::size_t typedAhead() const { return buffer_.size(); }

    // The clock was read: the caller paces itself on it, so the next empty poll must not sleep.
    void noteClockRead() { clockReadSincePoll_ = true; }

    // The screen memory whose changes tell a poll loop that draws from one that only waits.
    void watchScreen(const platform::DisplayMemory& display);

  private:
    void takeTypedKeys();
    bool screenChangedSinceLastLook();

    platform::Machine& machine_;
    std::deque<platform::KeyEvent> buffer_;
    bool clockReadSincePoll_ = false;
    const platform::DisplayMemory* screen_ = nullptr;
    std::uint64_t seenGeneration_ = 0;
    std::unique_ptr<platform::DisplayMemory> seen_;  // the screen at the last look
};

}  // namespace console
