#pragma once

// Writes a desktop session as a key script that the simulated PC replays to the same result.
//
// Beside the real session the recorder keeps the simulated PC's clock on the same machine calls
// (each console operation, tick wait and key wait moves it as it moves there) and writes each
// key at the simulated moment of the poll that took it. The replay then takes every key at the
// same poll, so each attempt step reads the same key on the same tick of its own.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/machine.h"

namespace platform::script {

class KeyRecorder {
  public:
    using Nanoseconds = std::chrono::nanoseconds;

    // Starts the script for `path` ("-": standard output) with the time of day at the start,
    // in a new file beside it that takes its place once the session has started: a session
    // that never starts leaves the file at `path` as it was. std::runtime_error when the new
    // file can't be created. A later failure to write says so on standard error and ends the
    // script there.
    KeyRecorder(const std::string& path, Nanoseconds timeOfDayAtStart);
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder();

    // The session has started: the script takes the place of the file at `path` (and goes on
    // being written there).
    void sessionStarted();

    // --- The machine calls of the session, in their order ---
    void consoleOperation();
    void tickWait();
    // A wait for a key of at most `limit`; `keyAfter` is how long it took when a key ended it.
    void keyWait(std::chrono::microseconds limit, std::optional<Nanoseconds> keyAfter);
    void keyTaken(KeyEvent key);
    void screenshot(const std::string& name);
    // The window was closed: the replay ends here too.
    void closed();

    // Simulated time since the start.
    Nanoseconds now() const { return now_; }
    // Whether a line could not be written.
    bool failed() const { return failed_; }

  private:
    void line(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string temporary_;  // the new file until it takes the place of path_; "" after
    Nanoseconds now_{};
    bool failed_ = false;
};

}  // namespace platform::script
