#include "platform/posix/posix_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/messages.h"
#include "platform/posix/posix_errno.h"
#include "platform/posix/posix_name_lookup.h"
#include "platform/temporary_names.h"

namespace platform::posix {

namespace {

// Makes a rename in `directory` durable.
int syncDirectory(const PosixCalls& calls, const std::string& directory) {
    const int fd = openRetrying(calls, directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = syncRetrying(calls, fd);
    if (error == EINVAL) {
        error = 0;  // a file system that has nothing to sync for a directory
    }
    ::close(fd);
    return error;
}

// Whether `fd` is still the file at `path`: a sweep may have removed the name between its
// creation and its lock.
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Takes the lock that marks the file as in use; waits only for a sweep that is looking at it.
bool hold(int fd) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// A new, empty file in `directory` with `mode` (less the umask), held.
FileResult<Temporary> createExclusively(const PosixCalls& calls, const std::string& directory,
                                        mode_t mode) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string leaf = temporaryName(::getpid(), counter++);
        const std::string path = pathIn(directory, leaf);
        const int fd = openRetrying(calls, path.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno != EEXIST) {
                return failed<Temporary>(errno == ENOENT ? FileFailure::PathNotFound
                                                         : failureForErrno(errno));
            }
            continue;
        }
        if (!hold(fd)) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            errno = error;
            return failed<Temporary>(failureForErrno(error));
        }
        if (stillNamed(fd, path)) {
            return {Temporary{fd, path}};
        }
        ::close(fd);  // swept before it was held: another name
    }
    return failed<Temporary>(FileFailure::AccessDenied);
}

}  // namespace

std::optional<pid_t> temporaryOwner(std::string_view name) {
    const auto owner = platform::temporaryOwner(name);
    return owner ? std::optional<pid_t>(static_cast<pid_t>(*owner)) : std::nullopt;
}

FileResult<Temporary> createTemporary(const PosixCalls& calls, const std::string& directory,
                                      std::optional<mode_t> modeOfOld) {
    auto temporary = createExclusively(calls, directory, modeOfOld.value_or(0666));
    if (!temporary.ok()) {
        return temporary;
    }
    const auto& [fd, path] = temporary.value;
    if (modeOfOld && ::fchmod(fd, *modeOfOld) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
        return failed<Temporary>(failureForErrno(error));
    }
    return temporary;
}

FileFailure finishReplacement(const PosixCalls& calls, int fd, const std::string& target,
                              const std::string& temporary, bool commit) {
    // The descriptor, and with it the lock, is held until the new file has its place: a
    // sweep in another PID namespace, which finds our process gone, takes an unheld
    // temporary for a stale one.
    int error = commit ? syncRetrying(calls, fd) : 0;
    if (commit && error == 0) {
        error = renameRetrying(calls, temporary.c_str(), target.c_str());
    }
    if (!commit || error != 0) {
        ::unlink(temporary.c_str());
        closeRetainingErrno(calls, fd);
        errno = error;
        return error == 0 ? FileFailure::None : failureForErrno(error);
    }
    // The new file is in place and is the one the program reads from now on, so the save is
    // done; a failed sync of the directory only means that it is as durable as the file
    // system allows, which the player is told. Its bytes were synced, so a failed close
    // loses nothing either.
    if (const int syncError = syncDirectory(calls, directoryOf(target))) {
        warn(target + " is saved, but its directory could not be synced (" +
             std::strerror(syncError) + "): a power cut soon may still lose it");
    }
    if (const int closeError = closeRetainingErrno(calls, fd)) {
        warn(target + " is saved, but its file could not be closed (" + std::strerror(closeError) +
             ")");
    }
    return FileFailure::None;
}

}  // namespace platform::posix
