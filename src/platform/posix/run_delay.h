#pragma once

// How long a thread has waited for a processor while it was ready to run: the time a busy
// machine took from it (Linux tells it in /proc/thread-self/schedstat).

#include <chrono>
#include <optional>

namespace platform {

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
