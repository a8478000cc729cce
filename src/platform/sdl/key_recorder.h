#pragma once

// Writes a desktop session as a key script that the simulated PC replays to the same result.
//
// Beside the real session the recorder runs the simulated PC's clock on the same machine calls
// (each console operation, tick wait and key wait costs what it costs there), and writes each
// key at the simulated moment of the poll that took it. The replay then takes every key at the
// same poll, so each attempt step reads the same key and falls on the same tick of its own.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/machine.h"

namespace platform::sdl {

class KeyRecorder {
  public:
    using Nanoseconds = std::chrono::nanoseconds;

    // Starts the script at `path` with the time of day at the start; std::runtime_error when
    // it can't be written.
    KeyRecorder(const std::string& path, Nanoseconds timeOfDayAtStart);
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder();

    // --- The machine calls of the session, in their order ---
    void consoleOperation();
    void tickRead();
    void tickWait();
    // A wait for a key of at most `limit`; `keyAfter` is how long it took when a key ended it.
    void keyWait(std::chrono::microseconds limit, std::optional<Nanoseconds> keyAfter);
    void keyTaken(KeyEvent key);
    void screenshot(const std::string& name);
    // The window was closed: the replay ends here too.
    void closed();

    // Simulated time since the start.
    Nanoseconds now() const { return now_; }

    // The script's name for a key, when it has one.
    static std::optional<std::string> keyName(KeyEvent key);

  private:
    std::uint32_t tick() const;
    void line(const std::string& action);

    std::FILE* file_;
    std::string path_;
    Nanoseconds startOfDay_;  // the start's time of day moved back to a whole tick
    Nanoseconds now_{};
    std::uint32_t lastTickRead_ = 0;
};

}  // namespace platform::sdl
