#include "platform/posix/posix_stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_name_lookup.h"
#include "platform/posix/posix_replacement.h"

namespace platform::posix {

namespace {

// Removes the temporary file at `path` when no process holds it. Opened without following a
// link and without waiting (a FIFO planted there), and tested with a lock of our own that is
// not waited for.
void removeUnlessHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return;  // not ours to look at (another player's, say)
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

}  // namespace

void removeStaleTemporaries(const std::string& directory) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        // The process named in the file may be one this process can't see (another PID
        // namespace, another machine), so the lock decides; a process seen alive keeps its
        // files even without one, and this process's own are never opened here (on NFS a
        // close would drop its locks).
        const auto owner = temporaryOwner(entry->d_name);
        if (!owner || *owner == ::getpid() || ::kill(*owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        removeUnlessHeld(pathIn(directory, entry->d_name));
    }
    ::closedir(listing);
}

}  // namespace platform::posix
