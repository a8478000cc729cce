#include "platform/windows/windows_replacement.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <utility>

#include "platform/temporary_names.h"
#include "platform/windows/wide_text.h"

namespace platform::windows {
namespace {

// Windows' own name for the old file moved aside by a replacement: "rf", one to four
// hexadecimal digits, ".tmp", in any case.
bool windowsReplacementName(std::wstring_view name) {
    const auto lower = [](std::wstring_view text) {
        std::wstring folded(text);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        return folded;
    };
    if (name.size() < 7 || lower(name.substr(0, 2)) != L"rf" ||
        lower(name.substr(name.size() - 4)) != L".tmp") {
        return false;
    }
    const std::wstring_view digits = name.substr(2, name.size() - 6);
    return digits.size() <= 4 && std::all_of(digits.begin(), digits.end(),
                                             [](wchar_t c) { return std::iswxdigit(c) != 0; });
}

bool leftByAReplacement(const WIN32_FIND_DATAW& found) {
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (temporaryOwner(narrow(found.cFileName)) || windowsReplacementName(found.cFileName));
}

// Whether some process holds the file open (a temporary being written refuses every open that
// could remove it).
bool heldOpen(const std::wstring& path) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return true;
    }
    ::CloseHandle(handle);
    return false;
}

// The name of the file at `target` as the directory spells it, or `target` when there is none.
std::wstring asSpelled(const std::wstring& target) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(target.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return target;
    }
    ::FindClose(search);
    const auto slash = target.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1)) +
           found.cFileName;
}

unsigned long lastErrorUnless(BOOL done) {
    return done != FALSE ? 0 : ::GetLastError();
}

}  // namespace

namespace {

// The path made full (a drive or share and every folder), as the system finds it now.
std::wstring fullPath(const std::wstring& path) {
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    const DWORD written =
        length == 0 ? 0 : ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) {
        return path;  // the system can't say: the path as it is
    }
    full.resize(written);
    return full;
}

}  // namespace

std::wstring fullDirectoryOf(const std::wstring& path) {
    const std::wstring full = fullPath(path);
    const auto slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1);
}

unsigned long createTemporary(const std::wstring& directory, Temporary& made) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring path =
            directory + widen(temporaryName(static_cast<long>(::GetCurrentProcessId()), counter++));
        // Shared for reading only: while it is open, nobody else writes, renames or removes
        // it. DELETE: it renames or removes itself through this handle.
        const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            made = Temporary{handle, std::move(path)};
            return 0;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return error;
        }
    }
    return ERROR_FILE_EXISTS;
}

unsigned long renameTo(void* handle, const std::wstring& target, bool replace) {
    // A full path: a rename through a handle takes no name relative to the current folder.
    const std::wstring name = fullPath(replace ? asSpelled(target) : target);
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replace ? TRUE : FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(name.begin(), name.end(), rename->FileName);
    return lastErrorUnless(::SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                                        static_cast<DWORD>(buffer.size())));
}

unsigned long finishReplacement(const Temporary& temporary, const std::wstring& target,
                                bool commit) {
    if (!commit) {
        discard(temporary);
        return 0;
    }
    unsigned long error = lastErrorUnless(::FlushFileBuffers(temporary.handle));
    if (error == 0) {
        error = renameTo(temporary.handle, target, true);
    }
    if (error != 0) {
        discard(temporary);  // the old file stays as it was
        return error;
    }
    // The rename made durable as far as the file system's flush goes; the new file is in
    // place whatever it says.
    ::FlushFileBuffers(temporary.handle);
    return lastErrorUnless(::CloseHandle(temporary.handle));
}

void discard(const Temporary& temporary) {
    FILE_DISPOSITION_INFO remove{TRUE};
    const bool marked = ::SetFileInformationByHandle(temporary.handle, FileDispositionInfo, &remove,
                                                     sizeof remove) != 0;
    ::CloseHandle(temporary.handle);
    if (!marked) {
        ::DeleteFileW(temporary.path.c_str());
    }
}

std::vector<std::wstring> staleTemporaries(const std::wstring& directory) {
    std::vector<std::pair<ULONGLONG, std::wstring>> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW((directory + L"*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    do {
        if (leftByAReplacement(entry)) {
            std::wstring path = directory + entry.cFileName;
            if (!heldOpen(path)) {
                const ULONGLONG written =
                    (static_cast<ULONGLONG>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
                    entry.ftLastWriteTime.dwLowDateTime;
                found.emplace_back(written, std::move(path));
            }
        }
    } while (::FindNextFileW(search, &entry) != FALSE);
    ::FindClose(search);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::wstring> paths;
    paths.reserve(found.size());
    for (auto& [written, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

void sweepStaleTemporaries(const std::wstring& directory) {
    for (const std::wstring& path : staleTemporaries(directory)) {
        // One that a program has opened since it was listed refuses to go.
        ::DeleteFileW(path.c_str());
    }
}

}  // namespace platform::windows
