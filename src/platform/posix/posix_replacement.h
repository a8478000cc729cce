#pragma once

// The new file that takes the place of an old one: written beside it as
// ".varstapunto-PID-N.tmp", and on commit synced, renamed over the old one and made durable by
// syncing the directory too.
//
// Every temporary file of the program (a save, the recorder's key script, the seeding of a
// data directory) is made here, with one naming rule, and is held under a lock (flock, which
// NFS honours as a lock of the whole file) for as long as its descriptor is open: the sweep of
// stale files removes only one that no process holds, wherever that process runs (another PID
// namespace, another machine sharing the directory).

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/posix/posix_calls.h"

namespace platform::posix {

// The process id in a name of our temporary files, or nothing for any other name.
std::optional<pid_t> temporaryOwner(std::string_view name);

// A temporary file open for writing, and where it is.
struct Temporary {
    int fd = -1;
    std::string path;
};

// A new, empty file in `directory`, created exclusively so nothing planted there is reused,
// with the mode of the file it replaces (else 0666 less the umask), and held: the lock lasts
// until `fd` is closed (a rename keeps it). On failure errno says why.
FileResult<Temporary> createTemporary(const PosixCalls& calls, const std::string& directory,
                                      std::optional<mode_t> modeOfOld);

// Closes the temporary file `fd`. With `commit`, it is synced and takes the place of `target`
// while it is still held (then the directory is synced, then it is closed); otherwise, or
// when that fails, it is removed and `target` stays as it was (errno then says why).
FileFailure finishReplacement(const PosixCalls& calls, int fd, const std::string& target,
                              const std::string& temporary, bool commit);

}  // namespace platform::posix
