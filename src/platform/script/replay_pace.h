#pragma once

// When a replay shows each moment of its simulated time on a real clock: as the moment comes,
// except that a wait for a key on a screen that does not change lasts at most a second in
// all. Nothing on such a screen depends on the time, so the pictures stay exact.

#include <chrono>

namespace platform::script {

class ReplayPace {
  public:
    using Nanoseconds = std::chrono::nanoseconds;

    // The longest stretch of waiting for a key on one unchanged screen that is shown.
    static constexpr Nanoseconds kLongestQuietWait = std::chrono::seconds(1);

    // The replay waited for a key from `from` to `to` (simulated time since the start), on
    // the same picture as at the wait before or not.
    void keyWait(Nanoseconds from, Nanoseconds to, bool samePicture);
    // A key was taken: the next wait is a wait for another one.
    void keyTaken() { quiet_ = false; }

    // How long after the start the simulated moment `at` is shown.
    Nanoseconds shownAt(Nanoseconds at) const { return at - skipped_; }

  private:
    Nanoseconds skipped_{};
    Nanoseconds quietShown_{};  // of the wait on the unchanged screen so far
    bool quiet_ = false;        // a wait on an unchanged screen goes on
};

}  // namespace platform::script
