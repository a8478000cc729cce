/*
 * Reads files at given offsets, and writes new ones through a temporary file beside the target. An
 * opened file is an entry in open_, and the caller passes its number to read, write and close; the
 * entry's writing flag decides whether read or write accepts it. Written bytes reach the target's
 * name when close is called with commit, which flushes, closes and then swaps the files; without
 * commit, or after an error, the temporary is deleted. The text of a write failure stays in
 * lastWriteFailure_ for the caller to ask for.
 */
#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include <utility>

#include "platform/temporary_names.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_errors.h"

namespace platform::windows {
namespace {

// The failure result for any value type: T{} fills the value's place, so a failed read gives a
// count of 0.
template <typename T>
FileResult<T> failed(FileFailure failure) {
    return {T{}, failure};
}

// Any name with a drive letter counts, even "C:a.dat" without a separator, because putting a
// directory before it would give no valid path.
bool isAbsolute(std::string_view name) {
    return name.starts_with("\\") || name.starts_with("/") || (name.size() >= 2 && name[1] == ':');
}

// The directory part of a path, with its separator ("" for a bare name).
std::wstring directoryOf(const std::wstring& path) {
    // Keeping the separator lets a file name be appended directly: "saves\a.dat" gives "saves\",
    // and "a.dat" gives "", which leaves the new name relative as well.
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// Removes the program's temporary files in `directory` that no process holds open.
void sweepStaleTemporaries(const std::wstring& directory) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((directory + L".varstapunto-*.tmp").c_str(), &found);
    // Nothing matched or the directory can't be read. The sweep is no reason to fail: opening the
    // new file reports a bad directory by itself.
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        // The wildcard is just a first filter; the name must also be one that temporaryOwner
        // recognises before it is deleted.
        if (temporaryOwner(narrow(found.cFileName))) {
            // A file still held (being written by a running program) refuses to go.
            ::DeleteFileW((directory + found.cFileName).c_str());
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

// Tries ReplaceFileW when the target exists, and falls back to a move when it doesn't or when the
// replacement fails. The number returned is therefore the move's error; that of ReplaceFileW is
// dropped. The temporary must be closed by then, since it is opened without sharing.
unsigned long replaceWith(const std::wstring& temporary, const std::wstring& target) {
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
        return 0;  // the old file keeps its name, whatever its case
    }
    if (::MoveFileExW(temporary.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    return ::GetLastError();
}

WindowsFileSystem::WindowsFileSystem(std::string directory) : directory_(std::move(directory)) {}

WindowsFileSystem::~WindowsFileSystem() {
    // The handle is closed before the delete, which Windows would refuse while the unshared file
    // is open. Nothing is committed here: a file reaches its target through close alone.
    for (auto& [handle, open] : open_) {
        ::CloseHandle(open.handle);
        if (open.writing) {
            ::DeleteFileW(open.temporary.c_str());
        }
    }
}

// With directory_ "saves", "a.dat" becomes "saves\a.dat" and "C:\a.dat" stays as it is. The empty
// test also has to come first because path.back() needs at least one character.
std::wstring WindowsFileSystem::resolve(std::string_view name) const {
    if (directory_.empty() || isAbsolute(name)) {
        return widen(name);
    }
    std::string path = directory_;
    if (path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    return widen(path + std::string(name));
}

FileResult<FileHandle> WindowsFileSystem::remember(Open open) {
    // Numbers count up from 3 and are not given out again after a close, so a stale number is not
    // found in open_ instead of reaching another file.
    const FileHandle handle = next_++;
    open_.emplace(handle, std::move(open));
    return {handle};
}

void WindowsFileSystem::noteWriteFailure(const std::string& path, unsigned long error) {
    lastWriteFailure_ = path + ": " + errorText(error);
}

FileResult<FileHandle> WindowsFileSystem::openForReading(std::string_view name) {
    // c_str() ends at the first NUL, so "a.dat" followed by a NUL and more text would otherwise
    // open "a.dat".
    if (name.find('\0') != std::string_view::npos) {
        return failed<FileHandle>(FileFailure::FileNotFound);
    }
    const std::wstring path = resolve(name);
    // Sharing everything lets other handles write, rename or delete the file while it is being
    // read here.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return failed<FileHandle>(failureForError(::GetLastError()));
    }
    return remember(Open{handle, false, path, {}, {}});
}

FileResult<FileHandle> WindowsFileSystem::openForWriting(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        return failed<FileHandle>(FileFailure::PathNotFound);
    }
    const std::wstring target = resolve(name);
    const std::string shown = narrow(target);
    const std::wstring directory = directoryOf(target);
    sweepStaleTemporaries(directory);
    static unsigned counter = 0;
    // CREATE_NEW refuses a name that is taken, and the counter then gives the next one. Any other
    // error would meet the next name too, so it ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary =
            directory + widen(temporaryName(static_cast<long>(::GetCurrentProcessId()), counter++));
        // No sharing: while it is open, the sweep of another program cannot remove it.
        const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return remember(Open{handle, true, target, temporary, shown});
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            noteWriteFailure(shown, error);
            return failed<FileHandle>(failureForError(error));
        }
    }
    return failed<FileHandle>(FileFailure::AccessDenied);
}

// Reads at `offset` without depending on an earlier read. The count may be smaller than the
// buffer, at the end of the file or above the limit of 1 GiB a call, so a caller who wants more
// must go on from offset plus count.
FileResult<std::size_t> WindowsFileSystem::read(FileHandle file, std::uint64_t offset,
                                                std::span<std::uint8_t> buffer) {
    const auto found = open_.find(file);
    if (found == open_.end() || found->second.writing) {
        return failed<std::size_t>(FileFailure::InvalidHandle);
    }
    OVERLAPPED at{};
    // The offset is split into two 32-bit halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (!::ReadFile(found->second.handle, buffer.data(), wanted, &got, &at)) {
        const DWORD error = ::GetLastError();
        // With an explicit offset, reading at or past the end is an error to Windows; here it is a
        // plain count of 0.
        if (error == ERROR_HANDLE_EOF) {
            return {0};
        }
        return failed<std::size_t>(failureForError(error));
    }
    return {got};
}

FileResult<std::size_t> WindowsFileSystem::write(FileHandle file,
                                                 std::span<const std::uint8_t> bytes) {
    const auto found = open_.find(file);
    if (found == open_.end() || !found->second.writing) {
        return failed<std::size_t>(FileFailure::InvalidHandle);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a 32-bit length, so large data goes in parts: 2.5 GiB takes two of 1 GiB
        // and one of half a GiB.
        const auto part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(found->second.handle, bytes.data() + done, part, &put, nullptr)) {
            const DWORD error = ::GetLastError();
            noteWriteFailure(found->second.shownTarget, error);
            const FileFailure failure = failureForError(error);
            // A full disk is told by a count below bytes.size(), without a failure kind; callers
            // must compare the two. The text is noted all the same.
            if (failure == FileFailure::DiskFull) {
                return {done};  // what fitted
            }
            return {done, failure};
        }
        done += put;
    }
    return {done};
}

FileFailure WindowsFileSystem::close(FileHandle file, bool commit) {
    const auto found = open_.find(file);
    if (found == open_.end()) {
        return FileFailure::InvalidHandle;
    }
    // The entry goes first, so the number is invalid afterwards however the close ends, and the
    // destructor won't close the handle a second time.
    Open open = std::move(found->second);
    open_.erase(found);
    if (!open.writing) {
        return ::CloseHandle(open.handle) ? FileFailure::None : failureForError(::GetLastError());
    }
    DWORD error = 0;
    // The data must be on the disk before the swap; otherwise a power cut could leave the target's
    // name on a file without its contents.
    if (commit && !::FlushFileBuffers(open.handle)) {
        error = ::GetLastError();
    }
    // The test for 0 keeps the first error, as a failed flush says more than the close after it.
    // The close has to come before replaceWith, because the unshared handle would block the swap.
    if (!::CloseHandle(open.handle) && error == 0) {
        error = ::GetLastError();
    }
    if (commit && error == 0) {
        error = replaceWith(open.temporary, open.target);
    }
    if (!commit || error != 0) {
        ::DeleteFileW(open.temporary.c_str());  // the old file stays as it was
    }
    if (error != 0) {
        noteWriteFailure(open.shownTarget, error);
        return failureForError(error);
    }
    return FileFailure::None;
}

}  // namespace platform::windows
