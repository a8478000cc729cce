/*
 * Serves files from a directory through POSIX descriptors, which are themselves the handles.
 * Reading uses the file directly; writing goes to a temporary file beside the target, which close
 * then hands to finishReplacement with the caller's choice to commit or not. The sets of reading
 * and writing descriptors record what this object owns, and read, write and close refuse a handle
 * that is not in the right one. Failures on the writing side also leave a text in
 * lastWriteFailure_.
 */
#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/posix/posix_name_lookup.h"
#include "platform/posix/posix_replacement.h"
#include "platform/posix/posix_stale_temporaries.h"

namespace platform {

using posix::closeRetainingErrno;
using posix::createTemporary;
using posix::directoryOf;
using posix::failed;
using posix::failedWithErrno;
using posix::locate;
using posix::openRetrying;
using posix::removeStaleTemporaries;

PosixFileSystem::PosixFileSystem(std::string directory, PosixCalls calls)
    : calls_(calls), directory_(std::move(directory)) {}

// An absolute name bypasses the directory, and with no directory set a relative name is left to
// the process's current one. With directory "/data", "a.txt" becomes "/data/a.txt".
std::string PosixFileSystem::resolve(std::string_view name) const {
    if (directory_.empty() || name.starts_with('/')) {
        return std::string(name);
    }
    return directory_ + "/" + std::string(name);
}

PosixFileSystem::~PosixFileSystem() {
    // Writes still open here are abandoned: their temporaries are deleted and the targets keep
    // their old contents.
    for (const auto& [fd, replacement] : writing_) {
        ::close(fd);
        ::unlink(replacement.temporary.c_str());
    }
    for (const int fd : reading_) {
        ::close(fd);
    }
}

FileResult<FileHandle> PosixFileSystem::openForReading(std::string_view name) {
    const auto located = locate(resolve(name));
    if (!located.ok()) {
        return failed<FileHandle>(located.failure);
    }
    // Runs before the test for existence, so leftovers are cleared even when the wanted file is
    // missing.
    removeStaleTemporaries(directoryOf(located.value.path));
    if (!located.value.exists) {
        return failed<FileHandle>(FileFailure::FileNotFound);
    }
    // Non-blocking, so a FIFO planted at the name can't hang the open; refused below.
    const int fd = openRetrying(calls_, located.value.path.c_str(),
                                O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return failedWithErrno<FileHandle>();
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the file checked is the file that will be
    // read even if the name changes meanwhile.
    if (::fstat(fd, &status) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return failed<FileHandle>(failureForErrno(error));
    }
    // Directories, devices and FIFOs end here. For the regular files that remain, O_NONBLOCK makes
    // no difference to reading.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return failed<FileHandle>(FileFailure::AccessDenied);
    }
    reading_.insert(fd);
    return {fd};
}

// Hands the failure back unchanged, so a caller can record the reason and return in one
// expression.
FileFailure PosixFileSystem::writeFailed(const std::string& path, FileFailure failure,
                                         const std::string& why) {
    lastWriteFailure_ = path + ": " + why;
    return failure;
}

FileResult<FileHandle> PosixFileSystem::openForWriting(std::string_view name) {
    const std::string wanted = resolve(name);
    const auto located = locate(wanted);
    if (!located.ok()) {
        return failed<FileHandle>(writeFailed(wanted, located.failure, std::strerror(errno)));
    }
    const std::string& target = located.value.path;
    // Stays empty when the name is new or holds something other than a regular file.
    std::optional<mode_t> oldMode;  // a file that is replaced passes its mode on
    if (located.value.exists) {
        struct stat status {};
        // lstat looks at a symbolic link itself, so a link to a directory is not mistaken for a
        // directory.
        if (::lstat(target.c_str(), &status) != 0) {
            return failed<FileHandle>(
                writeFailed(target, failureForErrno(errno), std::strerror(errno)));
        }
        if (S_ISDIR(status.st_mode)) {
            return failed<FileHandle>(
                writeFailed(target, FileFailure::AccessDenied, "it is a directory"));
        }
        if (S_ISREG(status.st_mode)) {
            // A file without write permission stays as it is, whoever runs the program.
            if ((status.st_mode & 0222) == 0) {
                return failed<FileHandle>(
                    writeFailed(target, FileFailure::AccessDenied, "the file is read-only"));
            }
            // Renaming over a file needs permission on the directory, not on the file, so the
            // file's own permission must be asked for. AT_EACCESS asks for the effective user, as
            // an open would. The mode test above is still needed because root passes this one.
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
                return failed<FileHandle>(
                    writeFailed(target, failureForErrno(errno), std::strerror(errno)));
            }
            // Keeps the permission bits and drops set-user-ID, set-group-ID and sticky: 04755
            // becomes 0755.
            oldMode = status.st_mode & 0777;
        }
        // Anything else at the name (a symbolic link, say) is replaced on commit.
    }
    removeStaleTemporaries(directoryOf(target));
    // Made in the target's own directory because a rename cannot cross file systems.
    const auto temporary = createTemporary(calls_, directoryOf(target), oldMode);
    if (!temporary.ok()) {
        return failed<FileHandle>(
            writeFailed(target, temporary.failure,
                        "no new file can be made beside it: " + std::string(std::strerror(errno))));
    }
    // From here on the temporary belongs to this object, until close or the destructor deals with
    // it.
    writing_[temporary.value.fd] = Replacement{target, temporary.value.path};
    return {temporary.value.fd};
}

FileResult<std::size_t> PosixFileSystem::read(FileHandle file, std::uint64_t offset,
                                              std::span<std::uint8_t> buffer) {
    if (!reading_.contains(file)) {
        return failed<std::size_t>(FileFailure::InvalidHandle);
    }
    std::size_t done = 0;
    // pread may return less than asked for, so it is repeated until the buffer is full or the file
    // ends.
    while (done < buffer.size()) {
        const std::uint64_t at = offset + done;
        // The first test catches wrap-around: offset 2^64 - 1 with 1 byte done gives 0. The second
        // keeps the cast to off_t in range.
        if (at < offset || at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
            break;  // beyond any file's end
        }
        const ssize_t got =
            ::pread(file, buffer.data() + done, buffer.size() - done, static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Bytes read before the error are still counted in the result.
            return {done, failureForErrno(errno)};
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return {done};
}

FileResult<std::size_t> PosixFileSystem::write(FileHandle file,
                                               std::span<const std::uint8_t> bytes) {
    const auto found = writing_.find(file);
    if (found == writing_.end()) {
        return failed<std::size_t>(FileFailure::InvalidHandle);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Continues at the descriptor's own position, so successive calls append. A short write
        // goes round again with the rest.
        const ssize_t put = ::write(file, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The handle stays registered after a failure and still has to be closed.
            return {done, writeFailed(found->second.target, failureForErrno(errno),
                                      std::strerror(errno))};
        }
        done += static_cast<std::size_t>(put);
    }
    return {done};
}

FileFailure PosixFileSystem::close(FileHandle file, bool commit) {
    // Removed before the descriptor is closed, since the system may give the same number to the
    // next file opened. For a reading handle, commit has no effect.
    if (reading_.erase(file) != 0) {
        const int error = closeRetainingErrno(calls_, file);
        return error == 0 ? FileFailure::None : failureForErrno(error);
    }
    const auto found = writing_.find(file);
    if (found == writing_.end()) {
        return FileFailure::InvalidHandle;
    }
    // Copied because the erase destroys the entry. Erasing before the replacement is finished
    // keeps the destructor from closing the descriptor or deleting the temporary a second time,
    // whatever the outcome.
    const Replacement replacement = found->second;
    writing_.erase(found);
    const FileFailure failure =
        posix::finishReplacement(calls_, file, replacement.target, replacement.temporary, commit);
    if (failure != FileFailure::None) {
        return writeFailed(replacement.target, failure, std::strerror(errno));
    }
    return failure;
}

}  // namespace platform
