/*
 * Runs a program against virtual time, which moves only when a console operation is charged or a
 * wait jumps ahead. Most calls from the program first run the scheduled actions that are due, so
 * an action can queue a key or end the run before the call looks at the state. The end of the run
 * is kept in closed_ and reaches the program as CloseRequested from a key poll or a wait.
 */
#include "platform/simulated_pc/simulated_pc.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_timer.h"

namespace platform::simulated_pc {

SimulatedPc::SimulatedPc(Options options, FileSystem& files)
    : options_(std::move(options)), faults_(files) {
    Nanoseconds timeOfDay = options_.startTimeOfDay % kDay;
    // The remainder keeps the sign of the start time: -1 h stays -1 h and becomes 23 h here, while
    // 25 h is already 1 h.
    if (timeOfDay < Nanoseconds::zero()) {
        timeOfDay += kDay;
    }
    startTick_ = tickAtTimeOfDay(timeOfDay);
}

void SimulatedPc::queueKey(Nanoseconds at, KeyEvent key) {
    keys_.add(at, std::span(&key, 1));
}

void SimulatedPc::queueKeys(Nanoseconds at, std::span<const KeyEvent> keys) {
    keys_.add(at, keys);
}

void SimulatedPc::scheduleAction(Nanoseconds at, std::function<void()> action) {
    // A script schedules in time order: then the action goes at the end at once.
    auto later = actions_.end();
    if (!actions_.empty() && at < actions_.back().at) {
        // Goes behind actions of the same time, so that they run in the order scheduled.
        later = std::upper_bound(actions_.begin(), actions_.end(), at,
                                 [](Nanoseconds t, const Action& a) { return t < a.at; });
    }
    actions_.insert(later, Action{at, std::move(action)});
}

bool SimulatedPc::hasPicture() const {
    return display_ != nullptr && display_->mode != VideoMode::Startup;
}

void SimulatedPc::advanceTo(Nanoseconds when) {
    // Time never runs backwards: a moment already past leaves the clock alone, but due actions
    // still run.
    elapsed_ = std::max(elapsed_, when);
    runDueActions();
}

void SimulatedPc::runDueActions() {
    if (runningActions_) {
        return;  // an action that calls the machine does not run the next one inside it
    }
    runningActions_ = true;
    try {
        while (!closed_ && !actions_.empty() && actions_.front().at <= elapsed_) {
            // Taken off the queue before it runs, because the action may schedule others and so
            // change the deque. The loop reads the clock and the queue afresh each time, so an
            // action that moves time on or adds a due one is followed up here.
            auto action = std::move(actions_.front().run);
            actions_.pop_front();
            try {
                action();
            } catch (const CloseRequested&) {
                closed_ = true;  // leaves the machine at the next key poll or wait
            }
        }
    } catch (...) {
        // Left set, the flag would keep every later action from running.
        runningActions_ = false;
        throw;
    }
    runningActions_ = false;
}

void SimulatedPc::throwIfClosed() const {
    if (closed_) {
        throw CloseRequested{};
    }
}

void SimulatedPc::attachDisplay(const DisplayMemory& display) {
    display_ = &display;
}

void SimulatedPc::present() {
    runDueActions();
}

std::optional<KeyEvent> SimulatedPc::pollKey() {
    runDueActions();
    throwIfClosed();
    const auto next = keys_.nextTime();
    if (!next || *next > elapsed_) {
        return std::nullopt;
    }
    return keys_.take();
}

void SimulatedPc::consoleOperation() {
    runDueActions();
    // Actions already due ran before the cost was added; those that fall due during the operation
    // run at its end and see the later time.
    advanceTo(elapsed_ + options_.operationCost);
}

std::uint32_t SimulatedPc::tickCount() {
    runDueActions();
    return simulatedTickCount(startTick_, elapsed_);
}

void SimulatedPc::sleepUntilTickAfter(std::uint32_t tick) {
    runDueActions();
    throwIfClosed();
    const Nanoseconds end = simulatedTickWaitEnd(startTick_, elapsed_, tick);
    if (end != elapsed_) {
        // One jump: actions due on the way run when the clock already stands at `end`, and one of
        // them may close the run, hence the second check.
        advanceTo(end);
        throwIfClosed();
    }
}

void SimulatedPc::waitForKey(std::optional<std::chrono::microseconds> limit) {
    runDueActions();
    throwIfClosed();
    const auto nextKey = keys_.nextTime();
    if (nextKey && *nextKey <= elapsed_) {
        return;
    }
    if (!nextKey && actions_.empty()) {
        // This ends the run even when the wait has a limit.
        if (endWhenIdle_) {
            closed_ = true;  // nothing will ever happen again: the script is over
            throw CloseRequested{};
        }
        if (!limit) {
            return;  // nothing to wait for: woken at once, as by an event of no interest
        }
    }
    // Straight to the next thing that happens, or to the end of the limit before it.
    Nanoseconds until = Nanoseconds::max();
    // Without a limit there is a key or an action at this point, so the maximum never becomes the
    // new time. At 5 ms with a limit of 10 ms, a key at 12 ms and an action at 9 ms, the wait ends
    // at 9 ms with no key ready; the caller has to poll and wait again. A negative limit counts as
    // zero.
    if (limit) {
        until = elapsed_ + std::max(Nanoseconds(*limit), Nanoseconds::zero());
    }
    if (nextKey) {
        until = std::min(until, *nextKey);
    }
    if (!actions_.empty()) {
        until = std::min(until, actions_.front().at);
    }
    advanceTo(until);
    throwIfClosed();
}

FileSystem& SimulatedPc::files() {
    runDueActions();
    return faults_;
}

void SimulatedPc::writeTerminal(std::string_view cp437) {
    // Kept as the code page 437 bytes that came in; only the echo is converted to UTF-8.
    terminal_.append(cp437);
    if (options_.echoTerminal) {
        const std::string text = cp437ToUtf8(cp437);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
}

std::optional<std::string> SimulatedPc::environment(std::string_view name) {
    const auto found = options_.environment.find(std::string(name));
    if (found == options_.environment.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool SimulatedPc::reserveWorkingMemory(std::size_t bytes) {
    // Nothing is set aside or added up: each request is compared by itself with the whole limit.
    return !options_.memoryBytes || bytes <= *options_.memoryBytes;
}

void SimulatedPc::finish(int exitStatus) {
    if (!terminal_.empty() && terminal_.back() != '\n') {
        writeTerminal("\n");
    }
    // When display_ already points at the copy, as on a second call, there is nothing to save; a
    // display attached since then is copied anew.
    if (display_ != nullptr && (!finalDisplay_ || display_ != &*finalDisplay_)) {
        finalDisplay_ = *display_;  // the console's display memory ends with the program
        display_ = &*finalDisplay_;
    }
    finishedWith_ = exitStatus;
    std::fflush(stdout);
}

}  // namespace platform::simulated_pc
