/*
 * Keeps the keys in one vector in the order they were added, and beside it a time-ordered queue of
 * runs, each pointing at its stretch of that vector. Adding puts a run in its place by time, and
 * taking eats into the front run.
 */
#include "platform/simulated_pc/key_queue.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace platform::simulated_pc {

void KeyQueue::add(Nanoseconds at, std::span<const KeyEvent> keys) {
    if (keys.empty()) {
        return;
    }
    // Written as a subtraction so that the sum can't overflow; it keeps `first` and `count` within
    // 32 bits. Keys already taken still count until keys_ is cleared.
    if (keys.size() > std::numeric_limits<std::uint32_t>::max() - keys_.size()) {
        throw std::length_error("more than 4 G keys queued");
    }
    const Run run{at, static_cast<std::uint32_t>(keys_.size()),
                  static_cast<std::uint32_t>(keys.size())};
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    // A script queues its keys in time order: then the run goes at the end at once.
    if (runs_.empty() || runs_.back().at <= at) {
        runs_.push_back(run);
        return;
    }
    // Finds the first run later than `at`, so equal times stay in the order queued: with runs at
    // 10, 20 and 30, a new one at 20 goes just before 30.
    const auto later = std::upper_bound(runs_.begin(), runs_.end(), at,
                                        [](Nanoseconds t, const Run& r) { return t < r.at; });
    runs_.insert(later, run);
}

std::optional<KeyQueue::Nanoseconds> KeyQueue::nextTime() const {
    if (runs_.empty()) {
        return std::nullopt;
    }
    return runs_.front().at;
}

KeyEvent KeyQueue::take() {
    Run& run = runs_.front();
    const KeyEvent key = keys_[run.first];
    ++run.first;
    if (--run.count == 0) {
        runs_.pop_front();
        if (runs_.empty()) {
            // Only now does no run hold an index into keys_.
            keys_.clear();
        }
    }
    return key;
}

}  // namespace platform::simulated_pc
