#pragma once

// How long a thread has waited for a processor while it was ready to run: the time a busy
// machine took from it (Linux tells it in /proc/thread-self/schedstat).

#include <chrono>
#include <optional>
#include <string_view>

namespace platform {

// The waiting in a schedstat line: "time on the processor, time waiting for it, times run",
// in nanoseconds; nothing when the line does not hold the second number.
std::optional<std::chrono::nanoseconds> parseRunDelay(std::string_view schedstat);

class RunDelay {
  public:
    // The calling thread's.
    RunDelay();
    RunDelay(const RunDelay&) = delete;
    RunDelay& operator=(const RunDelay&) = delete;
    ~RunDelay();

    // The waiting so far; nothing when the system does not tell.
    std::optional<std::chrono::nanoseconds> read() const;

  private:
    int file_ = -1;
};

}  // namespace platform
