#include "platform/script/recording_machine.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "platform/pc_timer.h"
#include "platform/script/key_names.h"
#include "platform/script/key_script.h"

namespace platform::script {
namespace {

using std::chrono::nanoseconds;

// How long after the save the kept replay ends: the result stays on the screen a moment.
constexpr nanoseconds kKeptReplayTail = std::chrono::seconds(3);

// Seconds with microseconds, moved back to a whole microsecond.
std::string timeText(nanoseconds t) {
    const std::int64_t us = t.count() / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, us / 1'000'000, us % 1'000'000);
    return text;
}

bool sameName(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

RecordingMachine::RecordingMachine(Machine& machine, Options options)
    : machine_(machine), options_(std::move(options)) {
    if (!options_.stopwatch) {
        options_.stopwatch = [] {
            return std::chrono::duration_cast<nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
    // The simulated PC starts on a whole tick: the one the machine reads now. The clock line
    // says a moment within it (a whole microsecond, as the script writes times).
    startTick_ = machine_.tickCount();
    const auto start = std::chrono::ceil<std::chrono::microseconds>(timeOfDayAtTick(startTick_));
    if (!options_.heading.empty()) {
        line("# " + options_.heading);
    }
    line(clockLine(start));
    if (options_.recordFileAtStart) {
        if (const auto record = recordLine(*options_.recordFileAtStart)) {
            line(*record);
        }
    }
}

template <typename Call>
decltype(auto) RecordingMachine::closing(Call&& call) {
    try {
        return call();
    } catch (const CloseRequested&) {
        if (!ended_) {
            ended_ = true;
            line(timeText(now_) + " end");
        }
        throw;
    }
}

void RecordingMachine::line(const std::string& text) {
    script_ += text;
    script_ += '\n';
    if (options_.output != nullptr && !failed_ && !options_.output->writeLine(text)) {
        // The game goes on; the output ends here.
        failed_ = true;
    }
}

void RecordingMachine::screenshotTaken(std::string_view name) {
    line(timeText(now_) + " screenshot " + std::string(name));
}

bool RecordingMachine::keepReplay() {
    if (options_.keptReplayName.empty()) {
        return false;
    }
    const std::string text = script_ + timeText(now_ + kKeptReplayTail) + " end\n";
    FileSystem& files = *files_.files_;
    const auto failed = [&] {
        if (options_.report) {
            options_.report("cannot keep the replay of the new record as " +
                            options_.keptReplayName);
        }
    };
    const auto opened = files.openForWriting(options_.keptReplayName);
    if (!opened.ok()) {
        failed();
        return false;
    }
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const auto written = files.write(opened.value, bytes);
    const bool whole = written.ok() && written.value == text.size();
    const FileFailure closed = files.close(opened.value, whole);
    if (!whole || closed != FileFailure::None) {
        failed();
        return false;
    }
    return true;
}

// --- Display ---

void RecordingMachine::attachDisplay(const DisplayMemory& display) {
    machine_.attachDisplay(display);
}

void RecordingMachine::present() {
    closing([&] { machine_.present(); });
}

// --- Keyboard ---

std::optional<KeyEvent> RecordingMachine::pollKey() {
    const auto key = closing([&] { return machine_.pollKey(); });
    if (key) {
        // A key at the poll's moment, moved back to a whole microsecond, is there for this
        // poll and not for the one before (at least one console operation earlier).
        const std::string at = timeText(now_);
        if (const auto spelling = keySpelling(*key)) {
            line(at + " key " + *spelling);
        } else {
            line("# " + at + ": a key with code " + std::to_string(key->code) + " and scan code " +
                 std::to_string(key->scan) + " has no spelling in a key script");
        }
    }
    return key;
}

// --- Time ---

void RecordingMachine::consoleOperation() {
    closing([&] { machine_.consoleOperation(); });
    now_ += kSimulatedOperationCost;
}

std::uint32_t RecordingMachine::tickCount() {
    return closing([&] { return machine_.tickCount(); });
}

void RecordingMachine::sleepUntilTickAfter(std::uint32_t tick) {
    // The replay waits only when its own count still reads what it read: it has just read it.
    now_ = simulatedTickWaitEnd(startTick_, now_, simulatedTickCount(startTick_, now_));
    closing([&] { machine_.sleepUntilTickAfter(tick); });
}

void RecordingMachine::waitForKey(std::optional<std::chrono::microseconds> limit) {
    const nanoseconds started = options_.stopwatch();
    closing([&] { machine_.waitForKey(limit); });
    const nanoseconds waited = options_.stopwatch() - started;
    if (limit && waited >= *limit) {
        now_ += *limit;
        return;
    }
    // A key came during the wait (a wait with no limit ends with one, or with an event the
    // replay, which goes straight to its next key, need not see): at a whole microsecond, as
    // the script says it, and after the poll before the wait.
    const auto arrival = now_ + std::max(waited, nanoseconds(1000));
    now_ = std::chrono::floor<std::chrono::microseconds>(arrival);
}

// --- Files ---

FileSystem& RecordingMachine::files() {
    files_.files_ = &closing([&]() -> FileSystem& { return machine_.files(); });
    return files_;
}

FileResult<FileHandle> RecordingMachine::WatchedFiles::openForReading(std::string_view name) {
    return files_->openForReading(name);
}

FileResult<FileHandle> RecordingMachine::WatchedFiles::openForWriting(std::string_view name) {
    const auto opened = files_->openForWriting(name);
    if (opened.ok() && sameName(name, recorder_.options_.recordFileName)) {
        record_ = opened.value;
    }
    return opened;
}

FileResult<std::size_t> RecordingMachine::WatchedFiles::read(FileHandle file, std::uint64_t offset,
                                                             std::span<std::uint8_t> buffer) {
    return files_->read(file, offset, buffer);
}

FileResult<std::size_t> RecordingMachine::WatchedFiles::write(FileHandle file,
                                                              std::span<const std::uint8_t> bytes) {
    return files_->write(file, bytes);
}

FileFailure RecordingMachine::WatchedFiles::close(FileHandle file, bool commit) {
    if (record_ != file) {
        return files_->close(file, commit);
    }
    record_.reset();
    if (!commit) {
        return files_->close(file, commit);
    }
    // The new record's replay is kept before the record takes its place: a save cut short
    // between the two leaves a kept lift that ends in a record that doesn't stand, which the
    // check before it is offered finds.
    recorder_.keptWithRecord_ = false;
    const bool kept = recorder_.keepReplay();
    const FileFailure failure = files_->close(file, commit);
    recorder_.keptWithRecord_ = kept && failure == FileFailure::None;
    return failure;
}

// --- Process ---

void RecordingMachine::writeTerminal(std::string_view cp437) {
    machine_.writeTerminal(cp437);
}

std::optional<std::string> RecordingMachine::environment(std::string_view name) {
    return machine_.environment(name);
}

bool RecordingMachine::reserveWorkingMemory(std::size_t bytes) {
    return machine_.reserveWorkingMemory(bytes);
}

void RecordingMachine::finish(int exitStatus) {
    machine_.finish(exitStatus);
}

}  // namespace platform::script
