// Posts counted per address in a sliding window.

#include "records/rate_limit.h"

namespace records {

RateLimit::RateLimit(std::size_t posts, std::chrono::seconds window, Clock clock)
    : posts_(posts), window_(window), clock_(std::move(clock)), lastSweep_(clock_()) {}

std::optional<std::chrono::seconds> RateLimit::admit(const std::string& address) {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    // Addresses quiet for a whole window are forgotten, so that the map stays small.
    if (now - lastSweep_ >= window_) {
        std::erase_if(recent_, [&](const auto& item) {
            return item.second.empty() || now - item.second.back() >= window_;
        });
        lastSweep_ = now;
    }
    auto& times = recent_[address];
    while (!times.empty() && now - times.front() >= window_) {
        times.pop_front();
    }
    if (times.size() < posts_) {
        times.push_back(now);
        return std::nullopt;
    }
    // The oldest post in the window leaves it first; rounded up to a whole second.
    const auto wait = times.front() + window_ - now;
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait);
    return std::max(seconds, std::chrono::seconds(1));
}

}  // namespace records
