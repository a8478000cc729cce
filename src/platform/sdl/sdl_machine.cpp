/*
 * Runs the program's picture, keys, waiting and terminal text on one desktop window. Polls and
 * waits share a sequence: desktop events are taken in, a close request becomes an exception, the
 * game's clock follows whether the window is hidden, and a picture that has fallen due is shown.
 * All of them read time through time_, while clock_ turns it into ticks and leaves out stretches
 * that must not count, such as the writing of a screenshot. A key seen by waitForKey stays queued
 * until pollKey fetches it.
 */
#include "platform/sdl/sdl_machine.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/host.h"

namespace platform::sdl {

// Members start in the order the class declares them, so a trace that can't be opened throws
// before SDL is started. presenter_ comes before events_ and so gets a callback that reaches it
// later, not the object itself.
SdlMachine::SdlMachine(Options options)
    : options_(std::move(options)),
      time_(options_.clock != nullptr ? *options_.clock : DesktopClock::system()),
      clock_(TickClock(host::localTimeOfDay(), time_.now()), [this] { return time_.runDelay(); }),
      trace_(Trace::fromEnvironment()),
      terminal_(options_.terminalOnStandardError ? stderr : stdout),
      presenter_(
          options_.fullscreen, trace_.get(), [this] { events_.dropAll(); }, options_.guidance),
      events_(
          presenter_, [this] { takeScreenshot(); }, time_, options_.deviceFolder) {
    presenter_.setDrawing(chooseDrawing(drawingFacts(drawingNamed(options_.renderer))));
    presenter_.setIcon(options_.icon);
    // With an empty directory the name stays bare and means the current directory; a slash in
    // front would put the file in the root.
    if (options_.guidance != nullptr) {
        presenter_.rememberIn(
            (options_.directory.empty() ? std::string() : options_.directory + "/") +
            "window.settings");
    }
    if (trace_) {
        trace_->started();
    }
    clock_.startFollowing();
}

// Leaves the calling poll or wait by exception, so it has to come after events are taken in and
// before a key is handed out.
void SdlMachine::throwIfClosed() {
    if (events_.takeCloseRequest()) {
        throw CloseRequested{};
    }
}

void SdlMachine::followWindow(Clock::time_point now) {
    if (events_.windowHidden()) {
        clock_.standStill(now);
    } else {
        clock_.goOn(now);
    }
}

// Runs as the callback given to events_. If writing lasts from 10.0 s to 10.2 s, the clock is held
// back by 0.2 s, and a shot that failed is held back for as well.
void SdlMachine::takeScreenshot() {
    if (presenter_.display() == nullptr) {
        return;
    }
    const auto start = time_.now();
    // What the player sees: in English while T shows it so.
    if (const auto name = screenshots_.take(presenter_.seenDisplay())) {
        presenter_.notify("screenshot saved as " + *name, time_.now());
        if (screenshotTaken_) {
            screenshotTaken_(*name);
        }
    }
    // The time the picture took to write does not pass for the game.
    clock_.holdBack(time_.now() - start);
}

// Reads the time again after each sleep, so waking early does no harm. With `until` at 50 ms and a
// picture due at 20 ms, it sleeps to 20, shows the picture, then sleeps to 50. A picture due at 50
// or later is left waiting for a later call.
void SdlMachine::sleepShowing(Clock::time_point until) {
    while (true) {
        const auto now = time_.now();
        if (now >= until) {
            return;
        }
        if (presenter_.pictureWaiting() && presenter_.nextPictureDue() < until) {
            if (now >= presenter_.nextPictureDue()) {
                presenter_.showIfDue(now);
                continue;
            }
            time_.sleepUntil(presenter_.nextPictureDue());
            continue;
        }
        time_.sleepUntil(until);
    }
}

// --- Display ---

void SdlMachine::attachDisplay(const DisplayMemory& display) {
    presenter_.attach(display);
}

void SdlMachine::present() {
    const auto now = time_.now();
    if (trace_) {
        trace_->presented();
    }
    presenter_.showIfDue(now);
}

// --- Keyboard ---

std::optional<KeyEvent> SdlMachine::pollKey() {
    const auto now = time_.now();
    events_.take(now);
    throwIfClosed();
    followWindow(now);
    presenter_.showIfDue(now);
    const auto key = events_.nextKey();
    if (key && trace_) {
        trace_->keyTaken(*key);
    }
    return key;
}

// --- Time ---

void SdlMachine::consoleOperation() {}

std::uint32_t SdlMachine::tickCount() {
    const auto now = time_.now();
    clock_.followRunDelay(now);
    return clock_.tickAt(now);
}

// Returns at once when the count has already left `tick`. The test is for equality, so a count
// that starts again from 0 at midnight ends the wait too.
void SdlMachine::sleepUntilTickAfter(std::uint32_t tick) {
    auto now = time_.now();
    clock_.followRunDelay(now);
    if (trace_) {
        trace_->tickWait(tick);
    }
    events_.take(now);
    throwIfClosed();
    followWindow(now);
    while (clock_.tickAt(now) == tick) {
        if (clock_.standingStill()) {
            // Hidden: nothing moves until the window is back (or closed).
            events_.waitForEvent(std::chrono::milliseconds(100));
            events_.takeFetched();
            throwIfClosed();
            now = time_.now();
            followWindow(now);
            continue;
        }
        // Whatever kept the program from a processor before the tick it sleeps to cost it
        // nothing: it would have slept until then.
        const auto next = clock_.nextTickAfter(now);
        sleepShowing(next);
        now = time_.now();
        clock_.followWaitUntil(next, now);
    }
}

// Returns when a key is waiting or the limit has passed; without a limit only a key or a close
// request ends it.
void SdlMachine::waitForKey(std::optional<std::chrono::microseconds> limit) {
    auto now = time_.now();
    if (const DisplayMemory* display = presenter_.display(); trace_) {
        trace_->keyWaitStarted(display == nullptr ? std::uint64_t{0} : display->generation);
    }
    // A program that waits for keys does not pace itself on the clock: it may catch up.
    clock_.followRunDelay(now);
    clock_.catchUp();
    std::optional<Clock::time_point> deadline;
    if (limit) {
        deadline = now + *limit;
    }
    while (true) {
        events_.takeFetched();
        throwIfClosed();
        now = time_.now();
        followWindow(now);
        // Tested before the deadline, so a key that is already there ends the wait as a key even
        // when the limit is zero.
        if (events_.keyWaiting()) {
            break;
        }
        presenter_.showIfDue(now);
        // Showing a picture takes time, so the deadline is tested against a new reading.
        now = time_.now();
        if (deadline && now >= *deadline) {
            break;
        }
        // Awake only for a picture that falls due: otherwise until the desktop's next event.
        std::optional<Clock::time_point> wake = deadline;
        if (presenter_.pictureWaiting() && (!wake || presenter_.nextPictureDue() < *wake)) {
            wake = std::max(presenter_.nextPictureDue(), now);
        }
        // The earliest of deadline, picture and key repeat wins. One already overdue is moved up
        // to now, which keeps the timeout from going negative.
        if (const auto repeat = events_.nextRepeat(); repeat && (!wake || *repeat < *wake)) {
            wake = std::max(*repeat, now);
        }
        if (!wake) {
            now = events_.waitForEvent(std::nullopt);
            continue;
        }
        // Rounded up, since 2.3 ms cut to 2 would wake too early and go round again. A wake time
        // equal to now gives 0, which is raised to 1 ms.
        const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(*wake - now);
        now = events_.waitForEvent(std::max(timeout, std::chrono::milliseconds(1)));
    }
}

// --- Process ---

void SdlMachine::writeTerminal(std::string_view cp437) {
    terminal_.write(cp437);
}

std::optional<std::string> SdlMachine::environment(std::string_view name) {
    return host::environmentVariable(std::string(name));
}

bool SdlMachine::reserveWorkingMemory(std::size_t) {
    return true;
}

void SdlMachine::finish(int exitStatus) {
    presenter_.closeWindow();
    terminal_.endLine();
    if (trace_) {
        trace_->finished(exitStatus);
    }
}

}  // namespace platform::sdl
