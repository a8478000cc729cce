#pragma once

// What a machine provides to the console services: one small interface, implemented by the
// simulated PC (headless/) and the desktop (sdl/). Calls only go from the console down to here.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/display_memory.h"

namespace platform {

// One key press as the PC's keyboard service gives it: a character code, or code 0 and the
// scan code for an extended key.
struct KeyEvent {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Ticks of the PC's system timer in one day: 86400 s / 0.05492549321979919 s.
inline constexpr std::uint32_t kTicksPerDay = 1573040;

// The kinds of failure a file-system request can report.
enum class FileFailure : std::uint8_t {
    None,
    FileNotFound,
    NoMoreFiles,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    InvalidFunction,
    RemoveCurrentDirectory,
    SharingViolation,
    LockViolation,
    WriteProtected,
    NotSameDevice,
    InvalidDrive,
    UnitNotRecognised,
    DriveNotReady,
    DataError,
    SeekError,
    MediaTypeNotRecognised,
    SectorNotFound,
    ReadFault,
    WriteFault,
    GeneralFailure,
    OutOfPaper,
    InsufficientMemory,
    MemoryRecordsDamaged,
    InvalidMemoryBlock,
    InvalidEnvironment,
    InvalidHandle,
    InvalidFormat,
    InvalidAccessCode,
    InvalidData,
    CommandNotRecognised,
    BadRequestLength,
    DiskFull,  // a write took fewer bytes than it was handed
    Other,     // any kind not named above
};

using FileHandle = int;

template <typename T>
struct FileResult {
    T value{};
    FileFailure failure = FileFailure::None;
    bool ok() const { return failure == FileFailure::None; }
};

// Thrown by a platform when the player closes the window (or a script ends): the program
// ends at once, in order.
struct CloseRequested {};

class Machine {
  public:
    virtual ~Machine() = default;

    // --- Display ---
    // The console's screen memory; the platform keeps the reference and shows it whenever it
    // gets the chance (key polls, waits), at most once per display refresh. Called once.
    virtual void attachDisplay(const DisplayMemory& display) = 0;
    // A good moment to show the screen memory: called at every key poll and after every mode
    // switch, never between the two clock readings of a paced step.
    virtual void present() = 0;

    // --- Keyboard ---
    // The next key event typed and not yet delivered, if any. Never waits.
    virtual std::optional<KeyEvent> pollKey() = 0;

    // --- Time ---
    // Every console operation calls this once: the simulated PC charges its cost in time.
    virtual void consoleOperation() = 0;
    // Ticks of the system timer since midnight, 0 .. kTicksPerDay - 1.
    virtual std::uint32_t tickCount() = 0;
    // Sleeps until the tick count differs from `tick` (at most about one tick).
    virtual void sleepUntilTickAfter(std::uint32_t tick) = 0;
    // Sleeps until a key event is waiting or `limit` has passed.
    virtual void waitForKey(std::chrono::microseconds limit) = 0;

    // --- Files in the current directory; names are matched without regard to case ---
    virtual FileResult<FileHandle> openForReading(std::string_view name) = 0;
    // Opens an empty file that takes the place of `name` (created with that spelling when no
    // file of that name exists) only when it is closed with commit = true.
    virtual FileResult<FileHandle> openForWriting(std::string_view name) = 0;
    // Reads up to buffer.size() bytes at `offset`; 0 bytes read is the end of the file.
    virtual FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                         std::span<std::uint8_t> buffer) = 0;
    // Appends the bytes; a result smaller than bytes.size() means the medium is full.
    virtual FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) = 0;
    // Closes the file. For a file opened for writing, commit = true puts it in place of the
    // old one, commit = false throws it away and leaves the old one as it was.
    virtual FileFailure close(FileHandle file, bool commit) = 0;

    // --- Process ---
    // Text for the terminal the program was started from, in code page 437.
    virtual void writeTerminal(std::string_view cp437) = 0;
    // The value of an environment variable, when it is set.
    virtual std::optional<std::string> environment(std::string_view name) = 0;
    // Whether the program's working memory of `bytes` can be had.
    virtual bool reserveWorkingMemory(std::size_t bytes) = 0;
    // The program is ending with this status: close the window, restore the terminal.
    virtual void finish(int exitStatus) = 0;
};

}  // namespace platform
