#pragma once

// Time for the desktop machine that passes only in its waits, and at once: a wait for an event
// ends at once on an event in SDL's queue and otherwise lasts its whole timeout (one without a
// timeout lasts until an action puts an event in the queue), and what the test sets to happen
// at a moment happens in the wait that passes it, at that moment. The waits for an event are
// kept, with their timeouts and when they ended.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/sdl/desktop_clock.h"

namespace testing_support {

class VirtualClock : public platform::sdl::DesktopClock {
  public:
    Clock::time_point now() override { return now_; }
    // A sleep begins after the wait set and ends late by the lateness set, both waited for a
    // processor.
    void sleepUntil(Clock::time_point t) override {
        passUntil(now_ + before_);
        runDelay_ += before_;
        passUntil(t + late_);
        runDelay_ += late_;
    }
    void waitForEvent(std::optional<std::chrono::milliseconds> timeout) override {
        if (timeout) {
            passUntil(now_ + *timeout);
        } else {
            while (!eventsWaiting()) {
                if (actions_.empty()) {
                    throw std::logic_error("a wait for an event that never comes");
                }
                passUntil(actions_.begin()->first);
            }
        }
        waits_.push_back({timeout, now_});
    }
    // No processor is waited for in virtual time, but in the late wakes of a busy machine.
    std::optional<std::chrono::nanoseconds> runDelay() override { return runDelay_; }
    // Every sleep from now on ends `late` after its moment, as on a machine whose every core
    // is busy.
    void wakeLate(std::chrono::nanoseconds late) { late_ = late; }
    // Every sleep from now on begins `before` later than asked, the program kept from a
    // processor while it worked.
    void waitBeforeSleeps(std::chrono::nanoseconds before) { before_ = before; }

    struct Wait {
        std::optional<std::chrono::milliseconds> timeout;
        Clock::time_point ended;
    };
    const std::vector<Wait>& waits() const { return waits_; }

    // `action` runs when the clock passes `t`.
    void at(Clock::time_point t, const std::function<void()>& action) {
        actions_.emplace(t, action);
    }

  private:
    // Passes time until `t`, or until an action puts an event in SDL's queue.
    void passUntil(Clock::time_point t) {
        while (!eventsWaiting() && !actions_.empty() && actions_.begin()->first <= t) {
            const auto next = actions_.begin();
            now_ = std::max(now_, next->first);
            const auto action = next->second;
            actions_.erase(next);
            action();
        }
        if (!eventsWaiting()) {
            now_ = std::max(now_, t);
        }
    }

    static bool eventsWaiting() { return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE; }

    Clock::time_point now_ = Clock::now();
    std::multimap<Clock::time_point, std::function<void()>> actions_;
    std::vector<Wait> waits_;
    std::chrono::nanoseconds before_{};
    std::chrono::nanoseconds late_{};
    std::chrono::nanoseconds runDelay_{};
};

}  // namespace testing_support
