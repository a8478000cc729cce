#pragma once

// The keyboard buffer: keys typed and not yet taken, in the order typed.

#include <chrono>
#include <cstddef>
#include <deque>

#include "console/text.h"
#include "platform/machine.h"

namespace console {

class Keyboard {
  public:
    // Enough for a whole typed line of 255 characters and more.
    static constexpr std::size_t kCapacity = 1024;

    explicit Keyboard(platform::Machine& machine);

    // One key without waiting: "" when none was typed, one character for an ordinary key,
    // code 0 and the scan code for an extended key. A poll loop that does not watch the
    // clock lets the machine sleep briefly while the buffer is empty.
    Text readKey();

    // Waits for the next key (the name entry is the only place that waits).
    platform::KeyEvent waitKey();

    // waitKey within an operation charged already: inputLine waits for every key of its line
    // as part of its one operation.
    platform::KeyEvent nextKey();

    // The clock was read: the caller paces itself on it, so the next empty poll must not sleep.
    void noteClockRead() { clockReadSincePoll_ = true; }

  private:
    void takeTypedKeys();

    platform::Machine& machine_;
    std::deque<platform::KeyEvent> buffer_;
    bool clockReadSincePoll_ = false;
};

}  // namespace console
