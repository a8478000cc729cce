#include "platform/headless/simulated_pc.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"

namespace platform::headless {

namespace {

// One tick is 65536 / 1193180 s, that is kTickDenominator / kTickNumerator nanoseconds
// (the fraction in lowest terms), so whole ticks come from integer arithmetic alone.
constexpr std::int64_t kTickNumerator = 59659;
constexpr std::int64_t kTickDenominator = 3276800000000;
constexpr std::int64_t kNanosecondsPerDay = 86400LL * 1000000000LL;

// Whole ticks in `nanoseconds` (not negative): floor(nanoseconds * N / D) without overflow.
std::uint64_t ticksIn(std::int64_t nanoseconds) {
    const std::int64_t whole = nanoseconds / kTickDenominator;
    const std::int64_t rest = nanoseconds % kTickDenominator;
    return static_cast<std::uint64_t>(whole * kTickNumerator +
                                      rest * kTickNumerator / kTickDenominator);
}

// The first nanosecond at which `ticks` whole ticks have passed: ceil(ticks * D / N).
std::int64_t startOfTick(std::uint64_t ticks) {
    const auto whole = static_cast<std::int64_t>(ticks / kTickNumerator);
    const auto rest = static_cast<std::int64_t>(ticks % kTickNumerator);
    return whole * kTickDenominator +
           (rest * kTickDenominator + kTickNumerator - 1) / kTickNumerator;
}

}  // namespace

SimulatedPc::SimulatedPc(Options options) : options_(std::move(options)) {
    std::int64_t timeOfDay = options_.startTimeOfDay.count() % kNanosecondsPerDay;
    if (timeOfDay < 0) {
        timeOfDay += kNanosecondsPerDay;
    }
    // The count restarts before the day's last fraction of a tick is over; a start in that
    // fraction counts as the last tick of the day.
    startTick_ =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(ticksIn(timeOfDay), kTicksPerDay - 1));
    startOfDay_ = Nanoseconds(startOfTick(startTick_));
}

void SimulatedPc::queueKey(Nanoseconds at, KeyEvent key) {
    queueKeys(at, {key});
}

void SimulatedPc::queueKeys(Nanoseconds at, std::vector<KeyEvent> keys) {
    if (!keys.empty()) {
        keys_.emplace(at, QueuedKeys{std::move(keys)});
    }
}

void SimulatedPc::scheduleAction(Nanoseconds at, std::function<void()> action) {
    actions_.emplace(at, std::move(action));
}

void SimulatedPc::failNext(FileRequest request, FileFailure failure) {
    failures_[request].push_back(failure);
}

bool SimulatedPc::hasPicture() const {
    return display_ != nullptr && display_->mode != VideoMode::Startup;
}

void SimulatedPc::advanceTo(Nanoseconds when) {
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
            auto action = std::move(actions_.begin()->second);
            actions_.erase(actions_.begin());
            try {
                action();
            } catch (const CloseRequested&) {
                closed_ = true;  // leaves the machine at the next key poll or wait
            }
        }
    } catch (...) {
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

std::optional<FileFailure> SimulatedPc::takeFailure(FileRequest request) {
    const auto found = failures_.find(request);
    if (found == failures_.end() || found->second.empty()) {
        return std::nullopt;
    }
    const FileFailure failure = found->second.front();
    found->second.pop_front();
    return failure;
}

std::uint64_t SimulatedPc::ticksElapsed() const {
    return ticksIn(elapsed_.count());
}

Nanoseconds SimulatedPc::startOfTickAfterNow() const {
    return Nanoseconds(startOfTick(ticksElapsed() + 1));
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
    return static_cast<std::uint32_t>((startTick_ + ticksElapsed()) % kTicksPerDay);
}

void SimulatedPc::sleepUntilTickAfter(std::uint32_t tick) {
    runDueActions();
    throwIfClosed();
    if (tickCount() == tick) {
        advanceTo(startOfTickAfterNow());
        throwIfClosed();
    }
}

void SimulatedPc::waitForKey(std::chrono::microseconds limit) {
    runDueActions();
    throwIfClosed();
    if (!keys_.empty() && keys_.begin()->first <= elapsed_) {
        return;
    }
    if (keys_.empty() && actions_.empty() && endWhenIdle_) {
        closed_ = true;  // nothing will ever happen again: the script is over
        throw CloseRequested{};
    }
    Nanoseconds until = elapsed_ + std::max(Nanoseconds(limit), Nanoseconds::zero());
    if (!keys_.empty()) {
        until = std::min(until, keys_.begin()->first);
    }
    if (!actions_.empty()) {
        until = std::min(until, actions_.begin()->first);
    }
    advanceTo(until);
    throwIfClosed();
}

FileResult<FileHandle> SimulatedPc::openForReading(std::string_view name) {
    runDueActions();
    if (const auto failure = takeFailure(FileRequest::OpenForReading)) {
        return {-1, *failure};
    }
    return files_.openForReading(name);
}

FileResult<FileHandle> SimulatedPc::openForWriting(std::string_view name) {
    runDueActions();
    if (const auto failure = takeFailure(FileRequest::OpenForWriting)) {
        return {-1, *failure};
    }
    return files_.openForWriting(name);
}

FileResult<std::size_t> SimulatedPc::read(FileHandle file, std::uint64_t offset,
                                          std::span<std::uint8_t> buffer) {
    runDueActions();
    if (const auto failure = takeFailure(FileRequest::Read)) {
        return {0, *failure};
    }
    return files_.read(file, offset, buffer);
}

FileResult<std::size_t> SimulatedPc::write(FileHandle file, std::span<const std::uint8_t> bytes) {
    runDueActions();
    if (const auto failure = takeFailure(FileRequest::Write)) {
        return {0, *failure};
    }
    return files_.write(file, bytes);
}

FileFailure SimulatedPc::close(FileHandle file, bool commit) {
    runDueActions();
    if (const auto failure = takeFailure(FileRequest::Close)) {
        files_.close(file, false);  // a failed close leaves the old file as it was
        return *failure;
    }
    return files_.close(file, commit);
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
    if (display_ != nullptr && (!finalDisplay_ || display_ != &*finalDisplay_)) {
        finalDisplay_ = *display_;  // the console's display memory ends with the program
        display_ = &*finalDisplay_;
    }
    finishedWith_ = exitStatus;
    std::fflush(stdout);
}

}  // namespace platform::headless
