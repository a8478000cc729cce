#pragma once

// What the host system gives a run besides a machine: its files, the player's directory for
// them, the local time and the program's start. The host library of the build (platform/posix or
// platform/windows, linked as platform_host) defines these.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/file_system.h"

namespace platform::host {

// The host's own files, relative names found in `directory` ("": the current directory).
std::unique_ptr<FileSystem> directoryFiles(std::string directory);

// Standard input, output and error that are closed at start are opened on the null device, so
// that no file the program opens takes the place of one and gets the terminal's text. False
// when that fails.
bool openClosedStandardStreams();

// The local time since midnight now, from the system's wall clock and its time zone.
std::chrono::nanoseconds localTimeOfDay();

// How long the calling thread has waited for a processor while it was ready to run, so far;
// nothing when the system does not tell.
std::optional<std::chrono::nanoseconds> threadRunDelay();

// The process's command line as UTF-8 (Windows keeps it in UTF-16; elsewhere argv as it is).
std::vector<std::string> commandLine(int argc, char** argv);

// The value of one of the process's environment variables as UTF-8, when it is set.
std::optional<std::string> environmentVariable(const std::string& name);

// The value of an environment variable, when it is set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The player's own directory for the game's files (named `game`), as the host's rules find it
// in the environment; a message when the environment names none.
std::variant<std::filesystem::path, std::string> playerDataDirectory(const Environment& environment,
                                                                     const std::string& game);

// Makes the directory, the player's alone; one that is there already is no failure. The
// system's reason, when it cannot.
std::optional<std::string> makePrivateDirectory(const std::filesystem::path& directory);

// Copies `from` whole into a new file `to`. A file already at `to`, or put there meanwhile by
// another program, is never replaced: that is no failure. The reason, when it cannot.
std::optional<std::string> copyToNewFile(const std::filesystem::path& from,
                                         const std::filesystem::path& to);

// The file of that UTF-8 name opened for reading bytes, as std::fopen opens it (errno says
// why not): on Windows, fopen takes the name in the narrow code page, not UTF-8.
std::FILE* openForReading(const std::string& name);

// A new file at the UTF-8 `path`, open for writing bytes: made there now, never an existing
// file, nor anything that a link at the name leads to, nor a FIFO or a device. `exists` when
// something is at the name already; else `refusal`, the system's reason, when it can't be
// made.
struct NewFile {
    std::FILE* file = nullptr;
    bool exists = false;
    std::string refusal;
};
NewFile createNewFile(const std::string& path);

// The running program's own file, when the system tells it.
std::optional<std::filesystem::path> programFile();

// One of the program's temporary files, new and open for writing, beside the file at
// `beside` (which it is to replace): held while it is open, so that the sweep of stale ones
// leaves it, and not handed on to programs this one starts.
struct TemporaryFile {
    std::FILE* file = nullptr;
    std::string path;
};
// The reason, when it cannot be made.
std::variant<TemporaryFile, std::string> createTemporaryFile(const std::string& beside);

// What a new file written in place of the one at `file` replaces: that file, or the one that a
// symbolic link there points to (so the link stays); or why nothing may replace it: a
// directory, a device or FIFO, a read-only file or one the player may not write, a directory
// that can't take a new file. Asked before anything is written.
struct ReplaceableFile {
    std::string path;
    std::string refusal;  // "" when it may be replaced; else what is wrong, after the path
};
ReplaceableFile replaceableFile(const std::string& file);

// The temporary file, still open, takes the place of the one at `to` in one rename and goes on
// being written there. The reason, when it cannot.
std::optional<std::string> replaceFile(const TemporaryFile& temporary, const std::string& to);

// Closes the temporary file and removes it.
void discardTemporaryFile(const TemporaryFile& temporary);

// What a replacement cut short by a kill may have left beside the file at `beside` that no
// process holds (full paths, newest first): on Windows the program's temporaries and the old
// file that a replacement of Windows' own moved aside; nothing on a host whose rename never
// leaves a file missing.
std::vector<std::string> replacementLeftovers(const std::string& beside);

// The file at `from` takes the name `to`, where there is none (on POSIX even while it is
// open, so that it stays held). `taken`
// when something is at `to` already (a file, a directory, a link even to nowhere): then
// nothing moves. Else `refusal`, the system's reason, when it cannot.
struct FreeNameMove {
    bool taken = false;
    std::string refusal;
    bool moved() const { return !taken && refusal.empty(); }
};
FreeNameMove moveToFreeName(const std::string& from, const std::string& to);

}  // namespace platform::host
