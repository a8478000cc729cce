/*
 * Plays a PC on simulated time: the clock jumps forward when a console operation is charged, a
 * wait is made or advanceTo is called, so no wait takes real time. Keys and actions are held in
 * order of the simulated time they fall due. Calls that read the clock, the keyboard or the files
 * run the due actions first, so the program sees their effects. A close request raised by an
 * action only sets a flag, which pollKey and the two waits turn into CloseRequested.
 */
#include "platform/headless/simulated_pc.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_timer.h"

namespace platform::headless {

SimulatedPc::SimulatedPc(Options options, FileSystem& files)
    : options_(std::move(options)), faults_(files) {
    // The remainder keeps the sign of its operand, so a negative start needs a day added: -1 h
    // becomes 23 h, while 25 h becomes 1 h.
    Nanoseconds timeOfDay = options_.startTimeOfDay % kDay;
    if (timeOfDay < Nanoseconds::zero()) {
        timeOfDay += kDay;
    }
    startTick_ = tickAtTimeOfDay(timeOfDay);
}

void SimulatedPc::queueKey(Nanoseconds at, KeyEvent key) {
    queueKeys(at, {key});
}

void SimulatedPc::queueKeys(Nanoseconds at, std::vector<KeyEvent> keys) {
    // An empty group must not be stored: pollKey takes a key from the front group without checking
    // that it has one.
    if (!keys.empty()) {
        keys_.emplace(at, QueuedKeys{std::move(keys)});
    }
}

void SimulatedPc::scheduleAction(Nanoseconds at, std::function<void()> action) {
    actions_.emplace(at, std::move(action));
}

bool SimulatedPc::hasPicture() const {
    return display_ != nullptr && display_->mode != VideoMode::Startup;
}

void SimulatedPc::advanceTo(Nanoseconds when) {
    // Time never runs backwards: an earlier `when` leaves the clock alone, but due actions still
    // run.
    elapsed_ = std::max(elapsed_, when);
    runDueActions();
}

void SimulatedPc::runDueActions() {
    if (runningActions_) {
        return;  // an action that calls the machine does not run the next one inside it
    }
    runningActions_ = true;
    try {
        while (!closed_ && !actions_.empty() && actions_.begin()->first <= elapsed_) {
            // Taken out and erased before it runs, so the action may schedule others, and one that
            // throws is not run again. A new action already due runs in this same loop.
            auto action = std::move(actions_.begin()->second);
            actions_.erase(actions_.begin());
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
    if (keys_.empty() || keys_.begin()->first > elapsed_) {
        return std::nullopt;
    }
    // A group gives one key a call, and its entry goes with its last key: of three keys, the third
    // poll makes `taken` 3 and erases it.
    QueuedKeys& queued = keys_.begin()->second;
    const KeyEvent key = queued.keys[queued.taken++];
    if (queued.taken == queued.keys.size()) {
        keys_.erase(keys_.begin());
    }
    return key;
}

void SimulatedPc::consoleOperation() {
    runDueActions();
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
        // The clock jumps to the end first, so an action due midway runs with the end time
        // showing. It may also close the machine, hence the second check.
        advanceTo(end);
        throwIfClosed();
    }
}

void SimulatedPc::waitForKey(std::optional<std::chrono::microseconds> limit) {
    runDueActions();
    throwIfClosed();
    if (!keys_.empty() && keys_.begin()->first <= elapsed_) {
        return;
    }
    if (keys_.empty() && actions_.empty()) {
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
    if (limit) {
        // A negative limit counts as zero.
        until = elapsed_ + std::max(Nanoseconds(*limit), Nanoseconds::zero());
    }
    if (!keys_.empty()) {
        until = std::min(until, keys_.begin()->first);
    }
    if (!actions_.empty()) {
        until = std::min(until, actions_.begin()->first);
    }
    // A limit, a key or an action exists by now, so `until` is a real time. At 100 ms with a 50 ms
    // limit, a key at 120 and an action at 110, this stops at 110 and returns without a key.
    advanceTo(until);
    throwIfClosed();
}

FileSystem& SimulatedPc::files() {
    runDueActions();
    return faults_;
}

void SimulatedPc::writeTerminal(std::string_view cp437) {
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
    return !options_.memoryBytes || bytes <= *options_.memoryBytes;
}

void SimulatedPc::finish(int exitStatus) {
    if (!terminal_.empty() && terminal_.back() != '\n') {
        writeTerminal("\n");
    }
    // On a second call the display is already the copy, which needs no copying onto itself.
    if (display_ != nullptr && (!finalDisplay_ || display_ != &*finalDisplay_)) {
        finalDisplay_ = *display_;  // the console's display memory ends with the program
        display_ = &*finalDisplay_;
    }
    finishedWith_ = exitStatus;
    std::fflush(stdout);
}

}  // namespace platform::headless
