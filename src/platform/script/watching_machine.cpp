#include "platform/script/watching_machine.h"

#include <algorithm>

#include "platform/control_keys.h"
#include "platform/scan_codes.h"

namespace platform::script {
namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

// The replay runs ahead of the real clock by at most this much before it waits: a wait per
// console operation would cost more than the game itself.
constexpr nanoseconds kAheadAtMost = std::chrono::milliseconds(2);

// The state is told at least this often (of the time watched) while the replay plays.
constexpr nanoseconds kToldEvery = std::chrono::milliseconds(250);

// The speed in quarters that a key sets, or 0.
int speedOf(KeyEvent key) {
    switch (key.code) {
        case '0':
            return kQuartersAtOne / 2;
        case '1':
            return kQuartersAtOne;
        case '2':
            return 2 * kQuartersAtOne;
        case '4':
            return 4 * kQuartersAtOne;
        default:
            return 0;
    }
}

bool isExtended(KeyEvent key, std::uint8_t scanCode) {
    return key.code == 0 && key.scan == scanCode;
}

}  // namespace

WatchingMachine::WatchingMachine(ScriptedMachine& replay, Machine& screen, Stopwatch stopwatch,
                                 Settings settings)
    : replay_(replay),
      screen_(screen),
      stopwatch_(std::move(stopwatch)),
      settings_(std::move(settings)),
      seekTo_(settings_.startAt) {
    if (!stopwatch_) {
        stopwatch_ = [] {
            return std::chrono::duration_cast<nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
    start_ = stopwatch_();
    state_.speedQuarters = settings_.speedQuarters;
    state_.lifts = static_cast<int>(settings_.lifts.size());
}

template <typename Call>
decltype(auto) WatchingMachine::replaying(Call&& call) {
    try {
        return call();
    } catch (const CloseRequested&) {
        if (!stopped_ && !ended_ && !restartAt_) {
            ended_ = true;
            // The replay's last moments, then its last picture a while.
            if (!seeking()) {
                showUntil(pace_.shownAt(replay_.elapsed()));
            }
            freezePicture();
            state_.ended = true;
            state_.paused = false;
            tell();
            if (onEnd_) {
                onEnd_();
            }
            holdLastPicture();
        }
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

// --- Pace and speed ---

nanoseconds WatchingMachine::dueAt(nanoseconds shownAt) const {
    return anchorReal_ + (shownAt - anchorShown_) * kQuartersAtOne / state_.speedQuarters;
}

void WatchingMachine::anchor() {
    // The moment shown now: the replay runs ahead of it by a little (a tick's wait at most).
    const nanoseconds now = realNow();
    const nanoseconds shown =
        std::min(pace_.shownAt(replay_.elapsed()),
                 anchorShown_ + (now - anchorReal_) * state_.speedQuarters / kQuartersAtOne);
    watchedAtAnchor_ += (shown - anchorShown_) * kQuartersAtOne / state_.speedQuarters;
    anchorShown_ = shown;
    anchorReal_ = now;
}

void WatchingMachine::keepPace() {
    if (stopped_ || ended_ || restartAt_) {
        return;  // the program ends in order, at once
    }
    if (seeking()) {
        return;
    }
    updateLift();
    if (!told_ || state_.watched + kToldEvery <= watchedNow()) {
        tell();  // at the start, and now and then for a sign of progress
    }
    if (seekTo_ > nanoseconds::zero()) {
        // Run ahead to where the viewer went: shown from here on, at the speed set.
        seekTo_ = nanoseconds::zero();
        anchorShown_ = pace_.shownAt(replay_.elapsed());
        anchorReal_ = realNow();
        tell();
    }
    const nanoseconds shown = pace_.shownAt(replay_.elapsed());
    if (state_.paused || dueAt(shown) - realNow() > kAheadAtMost) {
        showUntil(shown);
    }
}

void WatchingMachine::showUntil(nanoseconds shownAt) {
    try {
        while (true) {
            screen_.present();
            while (const auto key = screen_.pollKey()) {
                control(*key);
            }
            if (seeking()) {
                return;  // the replay runs ahead to the next lift
            }
            if (state_.paused) {
                screen_.waitForKey(std::nullopt);
                continue;
            }
            const nanoseconds due = dueAt(shownAt);
            const nanoseconds now = realNow();
            if (now >= due) {
                return;
            }
            screen_.waitForKey(std::chrono::ceil<microseconds>(due - now));
        }
    } catch (const CloseRequested&) {
        stopped_ = !restartAt_;
        if (stopped_) {
            freezePicture();
        }
        throw;
    }
}

void WatchingMachine::freezePicture() {
    if (display_ != nullptr && !lastPicture_) {
        lastPicture_ = std::make_unique<DisplayMemory>(*display_);
        screen_.attachDisplay(*lastPicture_);
    }
}

void WatchingMachine::holdLastPicture() {
    const nanoseconds until = realNow() + kLastPictureStays;
    try {
        while (true) {
            screen_.present();
            while (const auto key = screen_.pollKey()) {
                if (key->code == control::kEscape) {
                    return;  // the viewer ends the last picture early
                }
                if (isExtended(*key, scan::kHome)) {
                    restartAt_ = nanoseconds::zero();
                    return;
                }
                if (isExtended(*key, scan::kLeft)) {
                    restartAt_ =
                        settings_.lifts.empty() ? nanoseconds::zero() : settings_.lifts.back();
                    return;
                }
            }
            const nanoseconds now = realNow();
            if (now >= until) {
                return;
            }
            screen_.waitForKey(std::chrono::ceil<microseconds>(until - now));
        }
    } catch (const CloseRequested&) {
        // The window closed on the last picture.
    }
}

// --- The viewer's keys ---

void WatchingMachine::control(KeyEvent key) {
    if (key.code == control::kEscape) {
        throw CloseRequested{};
    }
    if (key.code == ' ') {
        state_.paused = !state_.paused;
        if (state_.paused) {
            anchor();
            pausedAt_ = realNow();
        } else {
            anchorReal_ += realNow() - pausedAt_;  // the pause is not owed
        }
        tell();
    } else if (const int speed = speedOf(key); speed != 0 && speed != state_.speedQuarters) {
        anchor();
        state_.speedQuarters = speed;
        tell();
    } else if (isExtended(key, scan::kRight)) {
        // A lift's part is reached once the replay is past its first moment.
        const auto next =
            std::lower_bound(settings_.lifts.begin(), settings_.lifts.end(), replay_.elapsed());
        if (next != settings_.lifts.end()) {
            goForwardTo(*next);
        }
    } else if (isExtended(key, scan::kLeft)) {
        // Back to the start of the lift shown, or of the one before when it has just begun.
        auto at =
            std::lower_bound(settings_.lifts.begin(), settings_.lifts.end(), replay_.elapsed());
        if (at != settings_.lifts.begin() &&
            replay_.elapsed() - *std::prev(at) < kPreviousLiftWithin) {
            --at;
        }
        goBackTo(at == settings_.lifts.begin() ? nanoseconds::zero() : *std::prev(at));
    } else if (isExtended(key, scan::kHome)) {
        goBackTo(nanoseconds::zero());
    }
}

void WatchingMachine::goForwardTo(nanoseconds at) {
    anchor();
    seekTo_ = at;
}

void WatchingMachine::goBackTo(nanoseconds at) {
    restartAt_ = at;
    throw CloseRequested{};
}

void WatchingMachine::updateLift() {
    const auto lift = static_cast<int>(
        std::lower_bound(settings_.lifts.begin(), settings_.lifts.end(), replay_.elapsed()) -
        settings_.lifts.begin());
    if (lift != state_.lift) {
        state_.lift = lift;
        tell();
    }
}

nanoseconds WatchingMachine::watchedNow() const {
    return watchedAtAnchor_ + (pace_.shownAt(replay_.elapsed()) - anchorShown_) * kQuartersAtOne /
                                  state_.speedQuarters;
}

void WatchingMachine::tell() {
    state_.watched = watchedNow();
    told_ = true;
    if (settings_.onState) {
        settings_.onState(state_);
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
    // Nothing while running ahead, and nothing of the program's closing screen.
    if (!seeking() && !ended_ && !stopped_ && !restartAt_) {
        screen_.present();
    }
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
    replaying([&] {
        try {
            replay_.waitForKey(limit);
        } catch (const CloseRequested&) {
            // The script's end, however long after its last key, is cut as a wait is.
            pace_.keyWait(from, replay_.elapsed(), same);
            throw;
        }
    });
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
    if (!restartAt_) {
        screen_.finish(exitStatus);  // a run played again goes on on the same screen
    }
}

}  // namespace platform::script
