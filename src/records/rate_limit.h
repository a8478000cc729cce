#pragma once

// Posts a client may make: at most `posts` in any `window`, counted per address.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace records {

class RateLimit {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    RateLimit(
        std::size_t posts, std::chrono::seconds window,
        Clock clock = [] { return std::chrono::steady_clock::now(); });

    // Counts a post from `address`; nothing when it is allowed, else how long until the next
    // one will be (whole seconds, at least 1).
    std::optional<std::chrono::seconds> admit(const std::string& address);

  private:
    std::size_t posts_;
    std::chrono::seconds window_;
    Clock clock_;
    std::mutex mutex_;
    std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> recent_;
    std::chrono::steady_clock::time_point lastSweep_;
};

}  // namespace records
