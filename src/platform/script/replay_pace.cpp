/*
 * Adds up the waiting time a replay leaves out.
 */
#include "platform/script/replay_pace.h"

#include <algorithm>

namespace platform::script {

void ReplayPace::keyWait(Nanoseconds from, Nanoseconds to, bool samePicture) {
    if (!quiet_ || !samePicture) {
        quiet_ = true;
        quietShown_ = Nanoseconds::zero();
    }
    const Nanoseconds waited = std::max(to - from, Nanoseconds::zero());
    // With 0.7 s already shown, a further 0.5 s wait shows 0.3 s and skips 0.2 s.
    const Nanoseconds shown = std::min(waited, kLongestQuietWait - quietShown_);
    quietShown_ += shown;
    skipped_ += waited - shown;
}

}  // namespace platform::script
