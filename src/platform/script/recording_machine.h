#pragma once

// Any machine's session as a key script that the simulated PC replays to the same result.
//
// The recorder wraps the machine: every call goes on to it unchanged, and beside it the
// recorder keeps the simulated PC's clock on the same calls (each console operation, tick wait
// and key wait moves it as it moves there, platform/pc_timer.h), writing each key at the
// simulated moment of the poll that took it. The replay then takes every key at the same poll,
// so each attempt step reads the same key on the same tick of its own.
//
// When the session saves a new record, the script so far is kept beside the record file,
// written whole and then put in place as the record is, just before the record.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace platform::script {

// Where a script's lines go as they are written.
class ScriptOutput {
  public:
    virtual ~ScriptOutput() = default;
    // One line, without its line end; false when it could not be written.
    virtual bool writeLine(std::string_view line) = 0;
};

class RecordingMachine : public Machine {
  public:
    using Nanoseconds = std::chrono::nanoseconds;
    // Time as the machine lives it, to tell how long a key wait lasted.
    using Stopwatch = std::function<Nanoseconds()>;

    struct Options {
        std::string heading;  // the first line's comment
        // The record file's bytes at the start: a record line when they are one line.
        std::optional<std::string> recordFileAtStart;
        ScriptOutput* output = nullptr;  // the lines as they come, when given
        Stopwatch stopwatch;             // the steady clock when not given
        // The record file, and the name the script so far is kept by beside it whenever a new
        // record is saved ("": not kept).
        std::string recordFileName;
        std::string keptReplayName;
        // Told of a script that could not be written, in words for the player.
        std::function<void(const std::string&)> report;
    };

    // Writes the script's first lines at once: the clock line from the machine's tick count
    // and the record line.
    RecordingMachine(Machine& machine, Options options);

    // The player took a screenshot by this name: the replay takes one at the same moment.
    void screenshotTaken(std::string_view name);
    // The script so far.
    const std::string& script() const { return script_; }
    // Simulated time since the start.
    Nanoseconds now() const { return now_; }
    // Whether a line could not be written to the output.
    bool failed() const { return failed_; }
    // Whether the session's last new record stands with its replay kept beside it (the replay
    // written whole, then the record); false from the moment its save begins until both are
    // in place. Nothing before the session saves a record.
    std::optional<bool> keptWithRecord() const { return keptWithRecord_; }

    // --- Machine ---
    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override;
    std::uint32_t tickCount() override;
    void sleepUntilTickAfter(std::uint32_t tick) override;
    void waitForKey(std::optional<std::chrono::microseconds> limit) override;
    FileSystem& files() override;
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t bytes) override;
    void finish(int exitStatus) override;

  private:
    // The machine's files, watched for the save of a new record.
    class WatchedFiles : public FileSystem {
      public:
        explicit WatchedFiles(RecordingMachine& recorder) : recorder_(recorder) {}
        FileResult<FileHandle> openForReading(std::string_view name) override;
        FileResult<FileHandle> openForWriting(std::string_view name) override;
        FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                     std::span<std::uint8_t> buffer) override;
        FileResult<std::size_t> write(FileHandle file,
                                      std::span<const std::uint8_t> bytes) override;
        FileFailure close(FileHandle file, bool commit) override;

      private:
        RecordingMachine& recorder_;
        FileSystem* files_ = nullptr;       // the machine's, as its last files() gave them
        std::optional<FileHandle> record_;  // the record file while it is open for writing
        friend class RecordingMachine;
    };

    // Runs a call of the machine; a closed window ends the script there too.
    template <typename Call>
    decltype(auto) closing(Call&& call);
    void line(const std::string& text);
    // Whether the replay was kept.
    bool keepReplay();

    Machine& machine_;
    Options options_;
    WatchedFiles files_{*this};
    std::string script_;
    Nanoseconds now_{};
    std::uint32_t startTick_ = 0;
    bool failed_ = false;
    bool ended_ = false;
    std::optional<bool> keptWithRecord_;
};

}  // namespace platform::script
