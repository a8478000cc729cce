#include "platform/held_back_clock.h"

#include <algorithm>

namespace platform {
namespace {

using namespace std::chrono_literals;

// A wait for a processor this long between two looks at the clock is the machine's other
// work, not the usual latency of waking up.
constexpr auto kNoticeableDelay = 2ms;

}  // namespace

void HeldBackClock::startFollowing() {
    lastRunDelay_ = runDelay_().value_or(std::chrono::nanoseconds::zero());
}

void HeldBackClock::standStill(Clock::time_point t) {
    if (!stopped_) {
        stopped_ = true;
        stoppedAt_ = t;
    }
}

void HeldBackClock::goOn(Clock::time_point t) {
    if (stopped_) {
        stopped_ = false;
        clock_.holdBack(t - stoppedAt_);
    }
}

void HeldBackClock::followRunDelay(Clock::time_point now) {
    follow(now, std::chrono::nanoseconds::max());
}

void HeldBackClock::followWaitUntil(Clock::time_point until, Clock::time_point now) {
    follow(now, std::max(now - until, Clock::duration::zero()));
}

void HeldBackClock::follow(Clock::time_point now, std::chrono::nanoseconds longest) {
    if (const auto delay = runDelay_()) {
        // Waking up takes a fraction of a millisecond on any machine: that is real time.
        // While the clock stands still no time passes for the program anyway. The waiting is
        // taken as the end of the time since the last look (a late wake from a sleep).
        const auto waited = std::min(*delay - lastRunDelay_, longest);
        if (waited >= kNoticeableDelay && !stopped_ &&
            clock_.tickAt(now - waited) != clock_.tickAt(now)) {
            clock_.holdBack(waited);
        }
        lastRunDelay_ = *delay;
    }
}

}  // namespace platform
