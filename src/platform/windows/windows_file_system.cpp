/*
 * Keeps a table from handle numbers to open Windows files, which the read, write and close calls
 * look up. Opening for reading opens the named file itself; opening for writing creates a
 * temporary in the target's directory, and writes go there, so the target keeps its old content
 * until close hands the temporary to finishReplacement. A handle serves one direction: reading
 * from a file being written, or the reverse, gives InvalidHandle. Failures on the writing side are
 * also kept as text under the target's name for lastWriteFailure.
 */
#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include <utility>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_errors.h"
#include "platform/windows/windows_replacement.h"

namespace platform::windows {
namespace {

template <typename T>
FileResult<T> failed(FileFailure failure) {
    return {T{}, failure};
}

// A drive letter and colon are enough: "C:a.dat" is passed on as it stands, since putting a
// directory before it would give no valid path.
bool isAbsolute(std::string_view name) {
    return name.starts_with("\\") || name.starts_with("/") || (name.size() >= 2 && name[1] == ':');
}

}  // namespace

WindowsFileSystem::WindowsFileSystem(std::string directory) : directory_(std::move(directory)) {}

WindowsFileSystem::~WindowsFileSystem() {
    // While writing, the entry's handle is the temporary's own, so it goes to discard and is not
    // closed here as well.
    for (auto& [handle, open] : open_) {
        if (open.writing) {
            discard(open.temporary);
        } else {
            ::CloseHandle(open.handle);
        }
    }
}

std::wstring WindowsFileSystem::resolve(std::string_view name) const {
    // With the directory "C:\games", "a.dat" becomes "C:\games\a.dat"; a directory that already
    // ends in a slash gets no second one.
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
    // Numbers count up instead of taking the lowest free one, so a handle kept after its close
    // does not soon mean another file.
    const FileHandle handle = next_++;
    open_.emplace(handle, std::move(open));
    return {handle};
}

void WindowsFileSystem::noteWriteFailure(const std::string& path, unsigned long error) {
    lastWriteFailure_ = path + ": " + errorText(error);
}

FileResult<FileHandle> WindowsFileSystem::openForReading(std::string_view name) {
    // c_str() would end at the NUL, and "a\0b" would open "a".
    if (name.find('\0') != std::string_view::npos) {
        return failed<FileHandle>(FileFailure::FileNotFound);
    }
    const std::wstring path = resolve(name);
    // The sharing flags let others write, rename or delete the file while it is open here.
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
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // No attributes mostly means that there is no such file yet; whether one can be made there is
    // left to createTemporary.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            lastWriteFailure_ = shown + ": it is a directory";
            return failed<FileHandle>(FileFailure::AccessDenied);
        }
        // A read-only file stays as it is (a rename would replace it, attribute and all).
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            lastWriteFailure_ = shown +
                                ": the file is read-only; Read-only unticked in its Properties "
                                "in Explorer (or attrib -r \"" +
                                shown + "\") lets it be saved";
            return failed<FileHandle>(FileFailure::AccessDenied);
        }
    }
    // The record's own directory by its full path: never the current one by a bare name.
    const std::wstring directory = fullDirectoryOf(target);
    sweepStaleTemporaries(directory);
    Temporary temporary;
    if (const unsigned long error = createTemporary(directory, temporary)) {
        noteWriteFailure(shown, error);
        return failed<FileHandle>(failureForError(error));
    }
    return remember(Open{temporary.handle, true, target, temporary, shown});
}

FileResult<std::size_t> WindowsFileSystem::read(FileHandle file, std::uint64_t offset,
                                                std::span<std::uint8_t> buffer) {
    const auto found = open_.find(file);
    if (found == open_.end() || found->second.writing) {
        return failed<std::size_t>(FileFailure::InvalidHandle);
    }
    // The offset travels with the call, so a read does not depend on where the last one ended.
    // 0x100000010 splits into Offset 0x10 and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // ReadFile counts in 32 bits: a buffer over 1 GiB gets at most 1 GiB, and the caller reads on
    // from there.
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (::ReadFile(found->second.handle, buffer.data(), wanted, &got, &at) == FALSE) {
        const DWORD error = ::GetLastError();
        // A read that starts at or past the end is no failure: it gives 0 bytes.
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
    // 2.5 GiB go out as parts of 1, 1 and 0.5 GiB; an empty span writes nothing and gives 0.
    while (done < bytes.size()) {
        const auto part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD put = 0;
        if (::WriteFile(found->second.handle, bytes.data() + done, part, &put, nullptr) == FALSE) {
            const DWORD error = ::GetLastError();
            noteWriteFailure(found->second.shownTarget, error);
            const FileFailure failure = failureForError(error);
            // A full disk shows as a count below the size asked for, without a failure; other
            // errors give the count and the failure. The text is noted in both cases.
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
    // Out of the table before anything can fail: a second close gives InvalidHandle, and the
    // destructor does not touch the file again.
    Open open = std::move(found->second);
    open_.erase(found);
    // For a file opened for reading `commit` means nothing.
    if (!open.writing) {
        return ::CloseHandle(open.handle) != FALSE ? FileFailure::None
                                                   : failureForError(::GetLastError());
    }
    const unsigned long error = finishReplacement(open.temporary, open.target, commit);
    if (error != 0) {
        noteWriteFailure(open.shownTarget, error);
        return failureForError(error);
    }
    return FileFailure::None;
}

}  // namespace platform::windows
