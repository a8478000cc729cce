// The host services on Windows.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/host.h"
#include "platform/quoted_text.h"
#include "platform/temporary_names.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_file_system.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;
using windows::errorText;
using windows::narrow;
using windows::widen;

// Stricter than a look at the drive letter: "C:\x" and "\\server\x" pass, but "C:x" depends on the
// drive's current directory and "\x" on the current drive, so both are refused. An unset value is
// refused too.
bool absolute(const std::optional<std::string>& path) {
    return path && path->size() >= 3 &&
           (((*path)[1] == ':' && ((*path)[2] == '\\' || (*path)[2] == '/')) ||
            path->starts_with("\\\\"));
}

std::string lastErrorText(const std::string& what, const fs::path& path) {
    // Read before anything else, since building the text may itself make system calls that change
    // it. For the same reason this must be called directly after the call that failed.
    const DWORD error = ::GetLastError();
    return "cannot " + what + " " + narrow(path.wstring()) + ": " + errorText(error);
}

// Whether the standard stream `which` leads somewhere (a console, a file, a pipe).
bool connected(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

// Takes the arguments from the UTF-16 command line, because argv holds them in the process's code
// page, which may lack some of their characters. As in argv, the program's name comes first. If
// Windows can't split the line, argv is used after all.
std::vector<std::string> commandLine(int argc, char** argv) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> line;
    for (int i = 0; i < count; ++i) {
        line.push_back(narrow(arguments[i]));
    }
    ::LocalFree(arguments);
    return line;
}

// An unset variable gives nullopt. The text is copied, so it outlives later changes to the
// environment.
std::optional<std::string> environmentVariable(const std::string& name) {
    // In UTF-16: an APPDATA under a user name with an "ä" stays whole.
    if (const wchar_t* value = ::_wgetenv(widen(name).c_str())) {
        return narrow(value);
    }
    return std::nullopt;
}

std::unique_ptr<FileSystem> directoryFiles(std::string directory) {
    return std::make_unique<windows::WindowsFileSystem>(std::move(directory));
}

// Started from a console, the program (a window program, which Windows starts without one)
// writes to that console; started from Explorer it has none, and what it would print goes
// nowhere (an error ending shows a message box instead). Streams redirected by the starter
// stay as they are.
bool openClosedStandardStreams() {
    // Both streams are asked about before the console is attached, so that one redirected by the
    // starter is told apart from one that has nowhere to go.
    const bool output = connected(STD_OUTPUT_HANDLE);
    const bool error = connected(STD_ERROR_HANDLE);
    // Fails when the parent has no console, as with Explorer; the streams then stay as they are.
    if ((!output || !error) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!output) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!error) {
            std::freopen("CONOUT$", "w", stderr);
        }
        ::SetConsoleOutputCP(CP_UTF8);
    }
    // A missing console is no failure, so the answer is true either way.
    return true;
}

// %APPDATA%\GAME: the player's roaming application data.
std::variant<fs::path, std::string> playerDataDirectory(const Environment& environment,
                                                        const std::string& game) {
    // A relative APPDATA is refused like a missing one: the directory would otherwise change with
    // the current directory. The string alternative of the result is the message for the player.
    if (const auto appData = environment("APPDATA"); absolute(appData)) {
        return fs::path(widen(*appData)) / game;
    }
    return std::string(
        "no directory for the record file: APPDATA is not an absolute path (--dir DIR names "
        "one)");
}

// Creates the last level alone, so the parent must exist. One that is already there counts as
// success, which lets this be called at each start. Returns the error text, or nullopt when all
// went well.
std::optional<std::string> makePrivateDirectory(const fs::path& directory) {
    if (!::CreateDirectoryW(directory.c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return errorText(::GetLastError());
    }
    return std::nullopt;
}

std::optional<std::string> copyToNewFile(const fs::path& from, const fs::path& to) {
    // A whole copy under the program's temporary name, then moved to the new name without
    // replacing: a file that appeared there meanwhile stays as it is.
    if (::GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return lastErrorText("read the default record", from);
    }
    static unsigned counter = 0;
    // The copy lies in the target's own directory so that the move is a rename on one volume; the
    // flags below don't allow a move to another one.
    const fs::path copy =
        to.parent_path() / temporaryName(static_cast<long>(::GetCurrentProcessId()), counter++);
    if (!::CopyFileW(from.c_str(), copy.c_str(), TRUE)) {
        return lastErrorText("create", copy);
    }
    if (::MoveFileExW(copy.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return std::nullopt;
    }
    // Kept before DeleteFileW, which may set an error of its own.
    const DWORD error = ::GetLastError();
    ::DeleteFileW(copy.c_str());
    // Someone else created the file first. That is success here, since the caller needs a file at
    // that name and not this very copy.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return std::nullopt;
    }
    return "cannot create " + narrow(to.wstring()) + ": " + errorText(error);
}

// Gives the null of _wfopen on failure. The "b" keeps the bytes as they are, without turning CR LF
// into LF.
std::FILE* openForReading(const std::string& name) {
    return ::_wfopen(widen(name).c_str(), L"rb");
}

// GetModuleFileNameW doesn't tell the length it needs: a path that doesn't fit is cut and the
// buffer's size returned. Hence the loop, with a buffer of 260 characters, then 520, then 1040,
// until the length is below the size.
std::optional<fs::path> programFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path);
        }
        path.resize(path.size() * 2);
    }
}

// Creates the file in the directory of `beside`, so that replaceFile can later swap it in by a
// rename: for "keys\a.txt" it lies in "keys\", for a bare name in the current directory. The
// caller gets the open stream and the path, and has to close the one and move or delete the other.
std::variant<TemporaryFile, std::string> createTemporaryFile(const std::string& beside) {
    const auto slash = beside.find_last_of("\\/");
    const std::string directory = slash == std::string::npos ? "" : beside.substr(0, slash + 1);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            directory + temporaryName(static_cast<long>(::GetCurrentProcessId()), counter++);
        // Not shared: held while it is open. Not inherited by programs this one starts.
        const HANDLE handle = ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            // A taken name is passed over for the next number; another error, such as a missing
            // directory, would come again with each name.
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            return errorText(error);
        }
        // Ownership moves up with each step: the descriptor takes over the handle, and the stream
        // the descriptor. After a failure just the topmost owner is closed, as closing the handle
        // as well would close it twice.
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        std::FILE* file = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
        if (file == nullptr) {
            if (fd < 0) {
                ::CloseHandle(handle);
            } else {
                ::_close(fd);
            }
            ::DeleteFileW(widen(path).c_str());
            return std::string("cannot open the new file");
        }
        return TemporaryFile{file, path};
    }
    return errorText(ERROR_FILE_EXISTS);
}

// Checks ahead of the work whether `path` can be replaced, and gives either the path or the reason
// why not. A file that doesn't exist yet is fine. The answer holds for this moment, so replaceFile
// can still fail later.
ReplaceableFile replaceableFile(const std::string& path) {
    const auto refused = [](std::string why) { return ReplaceableFile{"", std::move(why)}; };
    const DWORD attributes = ::GetFileAttributesW(widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return refused("is a directory, not a file that a key script can replace");
        }
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return refused("is a read-only file");
        }
    } else if (const DWORD error = ::GetLastError();
               error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        return refused("cannot be reached: " + errorText(error));
    }
    // The new file is written beside it and then takes its place.
    const auto slash = path.find_last_of("\\/");
    // A bare name is looked up in ".", because an empty name has no attributes to ask for.
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const DWORD place = ::GetFileAttributesW(widen(directory).c_str());
    if (place == INVALID_FILE_ATTRIBUTES) {
        return refused("is in " + escapedForMessage(directory) +
                       ", which can't be reached: " + errorText(::GetLastError()));
    }
    if ((place & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return refused("is in " + escapedForMessage(directory) + ", which is not a directory");
    }
    return {path, ""};
}

// Uses the same swap as a committed file of WindowsFileSystem. The stream on `from` must be closed
// first, since createTemporaryFile opens it without sharing. After an error `from` is not removed
// here; that is left to the caller.
std::optional<std::string> replaceFile(const std::string& from, const std::string& to) {
    if (const unsigned long error = windows::replaceWith(widen(from), widen(to))) {
        return errorText(error);
    }
    return std::nullopt;
}

}  // namespace platform::host
