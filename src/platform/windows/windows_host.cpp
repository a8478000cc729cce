// The host services on Windows.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/quoted_text.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_replacement.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;
using windows::errorText;
using windows::narrow;
using windows::widen;

// Passes "C:\x", "C:/x" and "\\server\share". "C:x" and "\x" fail, since they depend on the
// current directory or drive, and so does a variable that is not set.
bool absolute(const std::optional<std::string>& path) {
    return path && path->size() >= 3 &&
           (((*path)[1] == ':' && ((*path)[2] == '\\' || (*path)[2] == '/')) ||
            path->starts_with("\\\\"));
}

// Whether the standard stream `which` leads somewhere (a console, a file, a pipe).
bool connected(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

std::vector<std::string> commandLine(int argc, char** argv) {
    int count = 0;
    // Windows' own UTF-16 line is split again, because argv comes in the process's code page,
    // which may lack characters of a file name.
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr) {
        // The split failed: argv as the C runtime gave it is better than no arguments.
        return {argv, argv + argc};
    }
    std::vector<std::string> line;
    line.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Copied as UTF-8 here, since the argument array is freed as one block after the loop.
        line.push_back(narrow(arguments[i]));
    }
    ::LocalFree(arguments);
    return line;
}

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
    // Both are looked at before a console is attached, so that just the streams that led nowhere
    // are reopened below.
    const bool output = connected(STD_OUTPUT_HANDLE);
    const bool error = connected(STD_ERROR_HANDLE);
    // Fails when the starter has no console; the streams then stay as they were.
    if ((!output || !error) && ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE) {
        if (!output) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!error) {
            std::freopen("CONOUT$", "w", stderr);
        }
        ::SetConsoleOutputCP(CP_UTF8);
    }
    // True with or without a console: having nowhere to print does not stop the program.
    return true;
}

// %APPDATA%\GAME: the player's roaming application data.
std::variant<fs::path, std::string> playerDataDirectory(const Environment& environment,
                                                        const std::string& game) {
    // Only the path is made up here; the directory itself may not exist yet.
    if (const auto appData = environment("APPDATA"); absolute(appData)) {
        return fs::path(widen(*appData)) / game;
    }
    return std::string(
        "no directory for the record file: APPDATA is not an absolute path (--dir DIR names "
        "one)");
}

std::optional<std::string> makePrivateDirectory(const fs::path& directory) {
    // A name that exists already counts as success, so this can be called again on a later run.
    // Just the last level is made: a missing parent is an error. Without security attributes the
    // new directory takes its access rights from its parent.
    if (::CreateDirectoryW(directory.c_str(), nullptr) == FALSE &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return errorText(::GetLastError());
    }
    return std::nullopt;
}

// Gives nothing on success and a message on failure. The source is read whole and closed before
// anything is created, so a source that can't be read leaves no temporary behind.
std::optional<std::string> copyToNewFile(const fs::path& from, const fs::path& to) {
    // A whole copy in one of the program's temporaries, then renamed to the new name without
    // replacing: a file that appeared there meanwhile stays as it is.
    std::FILE* in = ::_wfopen(from.c_str(), L"rb");
    if (in == nullptr) {
        return "cannot read the default record " + narrow(from.wstring()) + ": " +
               std::strerror(errno);
    }
    std::vector<char> bytes;
    char part[4096];
    // fread gives 0 both at the end and on an error; ferror below tells which it was.
    for (std::size_t got = 0; (got = std::fread(part, 1, sizeof part, in)) > 0;) {
        bytes.insert(bytes.end(), part, part + got);
    }
    const bool readWhole = std::ferror(in) == 0;
    std::fclose(in);
    if (!readWhole) {
        return "cannot read the default record " + narrow(from.wstring());
    }
    windows::Temporary copy;
    if (const unsigned long error =
            windows::createTemporary(windows::fullDirectoryOf(to.wstring()), copy)) {
        return "cannot create a file in " + narrow(to.parent_path().wstring()) + ": " +
               errorText(error);
    }
    DWORD put = 0;
    unsigned long error = 0;
    // Flushed before the rename, so that the new name does not appear before its bytes are on the
    // disk.
    if (::WriteFile(copy.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) ==
            FALSE ||
        put != bytes.size() || ::FlushFileBuffers(copy.handle) == FALSE) {
        error = ::GetLastError();
    } else {
        // The rename works through the open handle, which is therefore closed only afterwards.
        error = windows::renameTo(copy.handle, to.wstring(), false);
    }
    if (error != 0) {
        windows::discard(copy);
        // Another file took the name meanwhile. It is kept, the copy is already discarded, and the
        // caller sees success, because a file is there.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return std::nullopt;
        }
        return "cannot create " + narrow(to.wstring()) + ": " + errorText(error);
    }
    ::CloseHandle(copy.handle);
    return std::nullopt;
}

// Binary mode keeps line ends and a Ctrl+Z byte as they are. Null when the file can't be opened;
// the caller closes the stream.
std::FILE* openForReading(const std::string& name) {
    return ::_wfopen(widen(name).c_str(), L"rb");
}

NewFile createNewFile(const std::string& path) {
    // CREATE_NEW makes the file here or fails, whatever is at the name (a link included).
    const HANDLE handle = ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // The flag sets a taken name apart from other failures, such as a missing directory.
        return {nullptr, error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS,
                errorText(error)};
    }
    // A name such as "NUL" can open without any file being made. It is reported as taken, and
    // nothing is deleted.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {  // a device's name
        ::CloseHandle(handle);
        return {nullptr, true, errorText(ERROR_FILE_EXISTS)};
    }
    // On success the descriptor owns the handle, and after _fdopen the stream owns the descriptor,
    // so the caller's fclose closes all three.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
    if (file == nullptr) {
        // Only the present owner is closed: the handle while there is no descriptor, else the
        // descriptor, which closes the handle with it. The empty file is deleted after that, since
        // it was opened without sharing and could not be deleted while open.
        if (fd < 0) {
            ::CloseHandle(handle);
        } else {
            ::_close(fd);
        }
        ::DeleteFileW(widen(path).c_str());
        return {nullptr, false, "cannot open the new file"};
    }
    return {file, false, ""};
}

std::optional<fs::path> programFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        // When the path does not fit, the call gives the full buffer size, so only a smaller
        // length means a whole path. The buffer grows from 260 to 520, 1040 and so on until it
        // fits.
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path);
        }
        path.resize(path.size() * 2);
    }
}

// `beside` only picks the directory: the temporary goes next to that file, so that a later rename
// stays on the same volume.
std::variant<TemporaryFile, std::string> createTemporaryFile(const std::string& beside) {
    windows::Temporary temporary;
    if (const unsigned long error =
            windows::createTemporary(windows::fullDirectoryOf(widen(beside)), temporary)) {
        return errorText(error);
    }
    const int fd =
        ::_open_osfhandle(reinterpret_cast<intptr_t>(temporary.handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
    if (file == nullptr) {
        // A descriptor has taken over the handle, so closing it and deleting by path is what
        // remains.
        if (fd >= 0) {
            ::_close(fd);
            ::DeleteFileW(temporary.path.c_str());
        } else {
            // Without a descriptor the handle still belongs to the temporary, and discard can use
            // it.
            windows::discard(temporary);
        }
        return std::string("cannot open the new file");
    }
    return TemporaryFile{file, narrow(temporary.path)};
}

// Looks only and changes nothing. The answer is the path with an empty reason, or an empty path
// with the reason, worded to follow the file's name in a message.
ReplaceableFile replaceableFile(const std::string& file) {
    const std::string& path = file;
    const auto refused = [](std::string why) { return ReplaceableFile{"", std::move(why)}; };
    const DWORD attributes = ::GetFileAttributesW(widen(path).c_str());
    // A file that does not exist yet is fine. Both not-found errors go on to the directory check,
    // which gives the reason when the directory is what's missing.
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
    // The slash stays: "C:\keys.txt" gives "C:\", where "C:" alone would mean the drive's current
    // directory. A bare name gives ".".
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

namespace {

// The handle is only borrowed: the stream still owns it, so callers must not close it.
void* handleOf(const TemporaryFile& temporary) {
    // The C runtime gives the handle as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<void*>(::_get_osfhandle(::_fileno(temporary.file)));
}

}  // namespace

// The flush comes first, so that bytes still in the stream's buffer are in the file before it
// takes the name. The stream stays open on success and on failure, and closing it is left to the
// caller.
std::optional<std::string> replaceFile(const TemporaryFile& temporary, const std::string& to) {
    // Through its own handle, which alone may rename it while it is open.
    if (std::fflush(temporary.file) != 0) {
        return std::string(std::strerror(errno));
    }
    if (const unsigned long error = windows::renameTo(handleOf(temporary), widen(to), true)) {
        return errorText(error);
    }
    return std::nullopt;
}

// Marks the file for deletion while its handle is open, so that it goes when fclose closes it. If
// marking fails, it is deleted by its path, after the close. The stream can't be used afterwards.
void discardTemporaryFile(const TemporaryFile& temporary) {
    FILE_DISPOSITION_INFO remove{TRUE};
    const bool marked = ::SetFileInformationByHandle(handleOf(temporary), FileDispositionInfo,
                                                     &remove, sizeof remove) != 0;
    std::fclose(temporary.file);
    if (!marked) {
        ::DeleteFileW(widen(temporary.path).c_str());
    }
}

// Lists the leftovers in the directory of `beside` and removes none of them.
std::vector<std::string> replacementLeftovers(const std::string& beside) {
    std::vector<std::string> paths;
    for (const std::wstring& path :
         windows::staleTemporaries(windows::fullDirectoryOf(widen(beside)))) {
        paths.push_back(narrow(path));
    }
    return paths;
}

FreeNameMove moveToFreeName(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced.
    if (::MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH) == FALSE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            // A taken name is told by the flag with no text, other failures by their text.
            return {true, {}};
        }
        return {false, errorText(error)};
    }
    return {};
}

// Windows tells no time that a thread waited for a processor.
std::optional<std::chrono::nanoseconds> threadRunDelay() {
    return std::nullopt;
}

}  // namespace platform::host
