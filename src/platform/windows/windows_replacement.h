#pragma once

// The new file that takes the place of an old one on Windows: written beside it as
// ".varstapunto-PID-N.tmp", held open shared for reading only (no other program, nor its sweep
// of stale files, can write or remove it meanwhile) but with the right to rename it, and on commit
// flushed and renamed over the old one in one step through its own handle, then flushed again
// and only then closed. A kill at any moment leaves the old file or the new one, never neither.
//
// Every temporary file of the program on Windows (a save, the recorder's key script, the
// seeding of a data directory) is made here.

#include <string>
#include <vector>

namespace platform::windows {

// A temporary file open for writing, and its full path.
struct Temporary {
    void* handle = nullptr;
    std::wstring path;
};

// The full path of the directory that holds `path`, with its separator at the end.
std::wstring fullDirectoryOf(const std::wstring& path);

// A new, empty temporary file in `directory` (a full path ending in a separator), not handed
// on to programs this one starts. The Windows error number, or 0.
unsigned long createTemporary(const std::wstring& directory, Temporary& made);

// The open temporary file takes the name `target` in one rename, and stays open. With
// `replace`, a file there is replaced (keeping its own spelling of the name); without, one
// there stays (ERROR_ALREADY_EXISTS). The Windows error number, or 0.
unsigned long renameTo(void* handle, const std::wstring& target, bool replace);

// Closes the temporary file. With `commit`, it is flushed and takes the place of `target`;
// otherwise, or when that fails, it is removed and `target` stays as it was. The Windows error
// number, or 0.
unsigned long finishReplacement(const Temporary& temporary, const std::wstring& target,
                                bool commit);

// Closes the temporary file and removes it.
void discard(const Temporary& temporary);

// The files in `directory` (a full path ending in a separator) that a replacement cut short
// leaves and that no process holds: the program's temporaries, and Windows' own ("rf" and up
// to four hexadecimal digits, ".tmp": the old file, moved aside by a replacement of Windows').
// Full paths, newest first.
std::vector<std::wstring> staleTemporaries(const std::wstring& directory);

// Removes them.
void sweepStaleTemporaries(const std::wstring& directory);

}  // namespace platform::windows
