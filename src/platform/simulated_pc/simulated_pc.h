#pragma once

// A simulated PC: virtual time, keys queued at virtual times, the screen kept in memory, the
// files of whoever builds it (a directory on disk, files in memory), and terminal output
// written through and kept.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/fault_injecting_file_system.h"
#include "platform/machine.h"
#include "platform/scripted_machine.h"
#include "platform/simulated_pc/key_queue.h"

namespace platform::simulated_pc {

using Nanoseconds = std::chrono::nanoseconds;

class SimulatedPc : public ScriptedMachine {
  public:
    struct Options {
        // Time of day at start; moved back to a whole tick.
        Nanoseconds startTimeOfDay = std::chrono::hours(12);
        // What every console operation costs in simulated time.
        Nanoseconds operationCost = kSimulatedOperationCost;
        // Terminal output is also written to standard output.
        bool echoTerminal = true;
        // Working memory the machine can give; nullopt is plenty.
        std::optional<std::size_t> memoryBytes;
        std::map<std::string, std::string> environment;
    };

    // The program's files are `files`, which must outlive the machine.
    SimulatedPc(Options options, FileSystem& files);

    // --- Driving the simulation ---
    // --- ScriptedMachine ---
    Nanoseconds elapsed() const override { return elapsed_; }
    void queueKey(Nanoseconds at, KeyEvent key) override;
    // Kept at 2 bytes a key.
    void queueKeys(Nanoseconds at, std::span<const KeyEvent> keys) override;
    void scheduleAction(Nanoseconds at, std::function<void()> action) override;
    // When nothing is left to happen and the program waits for a key, the run ends as if the
    // window were closed. On by default; off, a wait with no limit then returns at once.
    void setEndWhenIdle(bool end) { endWhenIdle_ = end; }
    // The next `request` fails with `failure` (DiskFull on Write takes no bytes).
    void failNext(FileRequest request, FileFailure failure) { faults_.failNext(request, failure); }
    // What the program wrote to its terminal, in code page 437.
    const std::string& terminalOutput() const { return terminal_; }
    // The screen memory the console attached, or null before it did (from finish on, a copy
    // of it as it was then); whether a screen mode was ever switched on (before that there is
    // no picture).
    const DisplayMemory* display() const { return display_; }
    bool hasPicture() const;
    std::optional<int> finishedWith() const { return finishedWith_; }

    // --- Machine ---
    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override;
    std::uint32_t tickCount() override;
    void sleepUntilTickAfter(std::uint32_t tick) override;
    // With no limit: straight to the next key or action.
    void waitForKey(std::optional<std::chrono::microseconds> limit) override;
    // Runs the actions that fall due before the request.
    FileSystem& files() override;
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t bytes) override;
    void finish(int exitStatus) override;

  private:
    void advanceTo(Nanoseconds when);  // runs the actions that fall due
    void runDueActions();
    void throwIfClosed() const;

    Options options_;
    Nanoseconds elapsed_{};
    bool endWhenIdle_ = true;
    const DisplayMemory* display_ = nullptr;
    std::optional<DisplayMemory> finalDisplay_;  // kept at finish: the console's one goes
    std::string terminal_;
    std::optional<int> finishedWith_;
    std::uint32_t startTick_ = 0;
    KeyQueue keys_;
    struct Action {
        Nanoseconds at;
        std::function<void()> run;
    };
    std::deque<Action> actions_;  // in time order; equal times in the order scheduled
    bool closed_ = false;         // the run has ended (an action or the idle end); sticky
    bool runningActions_ = false;
    FaultInjectingFileSystem faults_;
};

}  // namespace platform::simulated_pc
