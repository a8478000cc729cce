/*
 * Runs the game's calls on the simulated PC and shows the outcome on a second machine in real
 * time. The game's keys, ticks and files come from the replay; the screen's own keys are read just
 * to find Esc. After key polls, waits and console operations, keepPace() compares the moment due
 * by pace_ with the stopwatch and lets showUntil() wait when the replay is ahead. A CloseRequested
 * from the replay marks the script's end, one that leaves showUntil() the player's stop.
 */
#include "platform/script/watching_machine.h"

#include <algorithm>

namespace platform::script {
namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

// The replay runs ahead of the real clock by at most this much before it waits: a wait per
// console operation would cost more than the game itself.
constexpr nanoseconds kAheadAtMost = std::chrono::milliseconds(2);

constexpr std::uint8_t kEscape = 27;

}  // namespace

WatchingMachine::WatchingMachine(headless::SimulatedPc& replay, Machine& screen,
                                 Stopwatch stopwatch)
    : replay_(replay), screen_(screen), stopwatch_(std::move(stopwatch)) {
    if (!stopwatch_) {
        stopwatch_ = [] {
            return std::chrono::duration_cast<nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
    // Zero of the real timeline: later stopwatch readings are taken relative to it and set against
    // the replay's elapsed time.
    start_ = stopwatch_();
}

template <typename Call>
decltype(auto) WatchingMachine::replaying(Call&& call) {
    try {
        return call();
    } catch (const CloseRequested&) {
        // Once the replay has ended or been stopped, a further CloseRequested goes straight
        // through, so the ending is not shown twice.
        if (!stopped_ && !ended_) {
            ended_ = true;
            // The replay's last moments, then its last picture a while (the program puts the
            // start-up screen back as it ends).
            showUntil(pace_.shownAt(replay_.elapsed()));
            // If the player stops during the last moments, showUntil() has thrown and this is not
            // reached.
            if (ended_ && onEnd_) {
                onEnd_();
            }
            try {
                showUntil(stopwatch_() - start_ + kLastPictureStays);
            } catch (const CloseRequested&) {
                // The player ends the last picture early.
            }
        }
        // The inner handler is done by now, so this passes on the replay's own CloseRequested.
        throw;
    }
}

bool WatchingMachine::samePictureAsBefore() {
    if (display_ == nullptr) {
        return true;
    }
    if (waitedOn_ && display_->generation == waitedOnGeneration_) {
        return true;
    }
    // Noted even when the picture proves equal below, so the next wait without a redraw needs no
    // comparison of the pictures.
    waitedOnGeneration_ = display_->generation;
    if (waitedOn_ && samePicture(*display_, *waitedOn_)) {
        return true;  // drawn again as it was
    }
    if (!waitedOn_) {
        waitedOn_ = std::make_unique<DisplayMemory>(*display_);
    } else {
        *waitedOn_ = *display_;
    }
    return false;
}

void WatchingMachine::keepPace() {
    if (stopped_ || ended_) {
        return;  // the program ends in order, at once
    }
    const nanoseconds due = pace_.shownAt(replay_.elapsed());
    // A lead of 1.5 ms is left to grow over the next calls; one of 2.5 ms is waited out in full.
    if (due - (stopwatch_() - start_) > kAheadAtMost) {
        showUntil(due);
    }
}

void WatchingMachine::showUntil(nanoseconds shownAt) {
    try {
        while (true) {
            screen_.present();
            // Takes every key that is waiting; those other than Esc are dropped and never reach
            // the game.
            while (const auto key = screen_.pollKey()) {
                if (key->code == kEscape) {
                    throw CloseRequested{};
                }
            }
            const nanoseconds now = stopwatch_() - start_;
            if (now >= shownAt) {
                return;
            }
            // Rounded up, so that 300 ns left becomes a wait of 1 µs and not of 0. A key can end
            // the wait early, so the loop reads the clock again.
            screen_.waitForKey(std::chrono::ceil<microseconds>(shownAt - now));
        }
    } catch (const CloseRequested&) {
        stopped_ = true;
        throw;
    }
}

// --- Display ---

void WatchingMachine::attachDisplay(const DisplayMemory& display) {
    // Only the address is kept, so the display memory must outlive its use here.
    display_ = &display;
    replay_.attachDisplay(display);
    screen_.attachDisplay(display);
}

void WatchingMachine::present() {
    replaying([&] { replay_.present(); });
    screen_.present();
}

// --- Keyboard ---

std::optional<KeyEvent> WatchingMachine::pollKey() {
    const auto key = replaying([&] { return replay_.pollKey(); });
    if (key) {
        pace_.keyTaken();
    }
    keepPace();
    return key;
}

// --- Time ---

void WatchingMachine::consoleOperation() {
    replaying([&] { replay_.consoleOperation(); });
    keepPace();
}

std::uint32_t WatchingMachine::tickCount() {
    return replaying([&] { return replay_.tickCount(); });
}

void WatchingMachine::sleepUntilTickAfter(std::uint32_t tick) {
    replaying([&] { replay_.sleepUntilTickAfter(tick); });
    keepPace();
}

void WatchingMachine::waitForKey(std::optional<std::chrono::microseconds> limit) {
    const nanoseconds from = replay_.elapsed();
    const bool same = samePictureAsBefore();
    replaying([&] { replay_.waitForKey(limit); });
    // Must come before keepPace(): a 5 s wait on a new picture then counts as 1 s shown, where the
    // screen would otherwise be held for all 5.
    pace_.keyWait(from, replay_.elapsed(), same);
    keepPace();
}

// --- Files ---

FileSystem& WatchingMachine::files() {
    return replaying([&]() -> FileSystem& { return replay_.files(); });
}

// --- Process ---

void WatchingMachine::writeTerminal(std::string_view cp437) {
    replay_.writeTerminal(cp437);
    screen_.writeTerminal(cp437);
}

std::optional<std::string> WatchingMachine::environment(std::string_view name) {
    return replay_.environment(name);
}

bool WatchingMachine::reserveWorkingMemory(std::size_t bytes) {
    return replay_.reserveWorkingMemory(bytes);
}

void WatchingMachine::finish(int exitStatus) {
    replay_.finish(exitStatus);
    screen_.finish(exitStatus);
}

}  // namespace platform::script
