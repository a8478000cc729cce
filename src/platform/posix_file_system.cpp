/*
 * Opens, reads, writes and closes files by descriptor, finding names regardless of ASCII case and
 * replacing a saved file as a whole. Both opens turn the name into a path with locate and clear
 * stale temporaries; then a read open records its descriptor in reading_, and a write open creates
 * a temporary beside the target and records both paths in writing_. These two tables decide which
 * handles read, write and close accept. Written bytes appear at the target only when close commits
 * them: sync the file, close it, rename it, sync the directory.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace platform {

namespace {

// A row of the table that failureForErrno scans from the top.
struct ErrnoKind {
    int error;
    FileFailure failure;
};

// POSIX error numbers and the kinds of failure they stand for; anything else is Other.
constexpr ErrnoKind kErrnoKinds[] = {
    {ENOENT, FileFailure::FileNotFound},
    {ENOTDIR, FileFailure::PathNotFound},
    {ELOOP, FileFailure::PathNotFound},
    {EMFILE, FileFailure::TooManyOpenFiles},
    {ENFILE, FileFailure::TooManyOpenFiles},
    {EACCES, FileFailure::AccessDenied},
    {EPERM, FileFailure::AccessDenied},
    {EISDIR, FileFailure::AccessDenied},
    {EEXIST, FileFailure::AccessDenied},
    {ENOTEMPTY, FileFailure::AccessDenied},
    {EROFS, FileFailure::WriteProtected},
    {EXDEV, FileFailure::NotSameDevice},
    {EIO, FileFailure::DataError},
    {ENOMEM, FileFailure::InsufficientMemory},
    {EBADF, FileFailure::InvalidHandle},
    {ESTALE, FileFailure::InvalidHandle},
    {EBUSY, FileFailure::SharingViolation},
    {ETXTBSY, FileFailure::SharingViolation},
    {ENXIO, FileFailure::UnitNotRecognised},
    {ENODEV, FileFailure::UnitNotRecognised},
    {EAGAIN, FileFailure::LockViolation},
#if EWOULDBLOCK != EAGAIN
    {EWOULDBLOCK, FileFailure::LockViolation},
#endif
    {EDEADLK, FileFailure::LockViolation},
    {ENOLCK, FileFailure::LockViolation},
    {ENOSPC, FileFailure::DiskFull},
    {EDQUOT, FileFailure::DiskFull},
    {EFBIG, FileFailure::DiskFull},
    {ESPIPE, FileFailure::SeekError},
    {ENOSYS, FileFailure::InvalidFunction},
    {ENOTSUP, FileFailure::InvalidFunction},
#ifdef ENOMEDIUM
    {ENOMEDIUM, FileFailure::DriveNotReady},
#endif
#ifdef EMEDIUMTYPE
    {EMEDIUMTYPE, FileFailure::MediaTypeNotRecognised},
#endif
};

constexpr std::string_view kTemporaryPrefix = ".varstapunto-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// An open that a signal interrupted is made again.
int openRetrying(const PosixCalls& calls, const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = calls.open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    // errno is still as the last open left it, so a caller can read the cause of a negative
    // result.
    return fd;
}

// The process id in a name of our temporary files, ".varstapunto-PID-N.tmp".
std::optional<pid_t> temporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return std::nullopt;
    }
    // The prefix ends in '-' and the suffix begins with '.', so they can't overlap and both cuts
    // stay within the name.
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const auto dash = name.find('-');
    const auto digitsOnly = [](std::string_view digits) {
        // Nine digits at most keep the number below a billion, so neither stol nor the cast to
        // pid_t can overflow. ".varstapunto-4711-3.tmp" gives 4711.
        return !digits.empty() && digits.size() <= 9 &&
               digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digitsOnly(name.substr(0, dash)) ||
        !digitsOnly(name.substr(dash + 1))) {
        return std::nullopt;
    }
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
    // Zero is refused because kill takes it as the caller's whole process group, not as one
    // process.
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// Removes our temporary files in `directory` whose process is gone (a save cut short by a
// kill leaves one). A directory that can't be read is left alone: the open says why.
void removeStaleTemporaries(const std::string& directory) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const auto owner = temporaryOwner(entry->d_name);
        // Signal 0 only tests whether the process exists. Success, or an error other than ESRCH
        // (EPERM for another user's process), means the owner may still be saving, so its file
        // stays. Our own files are skipped too, as they may belong to a save that is open now.
        if (!owner || *owner == ::getpid() || ::kill(*owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        const std::string path =
            directory == "." ? std::string(entry->d_name) : directory + "/" + entry->d_name;
        struct stat status {};
        // lstat judges a symbolic link as a link, so one with such a name is not removed.
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(listing);
}

// Makes a rename in `directory` durable.
int syncDirectory(const PosixCalls& calls, const std::string& directory) {
    const int fd = openRetrying(calls, directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // Taken before the close below can overwrite errno.
    int error = calls.fsync(fd) == 0 ? 0 : errno;
    if (error == EINVAL) {
        error = 0;  // a file system that has nothing to sync for a directory
    }
    ::close(fd);
    return error;
}

// The value is only a filler, 0 for a count or empty paths for Located; the failure is what
// counts.
template <typename T>
FileResult<T> failed(FileFailure failure) {
    return FileResult<T>{T{}, failure};
}

// Must come before any call that can change errno. Where a close or unlink has to run first, the
// callers save the number and use failed instead.
template <typename T>
FileResult<T> failedWithErrno() {
    return failed<T>(failureForErrno(errno));
}

// Independent of the locale. Bytes outside A to Z pass unchanged, so accented letters in UTF-8
// still differ by case.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// A name split into the directory that holds it and the name within that directory.
struct Place {
    std::string directory;  // "." for the current directory
    std::string leaf;
};

// Splits at the last slash: "a/b.txt" gives "a" and "b.txt", "/b.txt" gives "/" and "b.txt". "a/"
// gives an empty leaf, which locate refuses.
std::optional<Place> placeOf(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        return std::nullopt;  // the system could only see a shortened name
    }
    const auto slash = name.rfind('/');
    if (slash == std::string_view::npos) {
        return Place{".", std::string(name)};
    }
    return Place{slash == 0 ? std::string("/") : std::string(name.substr(0, slash)),
                 std::string(name.substr(slash + 1))};
}

// Adds no "./" before a name in the current directory and no second slash after the root.
std::string join(const Place& place, const std::string& leaf) {
    if (place.directory == ".") {
        return leaf;
    }
    return place.directory == "/" ? "/" + leaf : place.directory + "/" + leaf;
}

// Where a name is found: the path of the existing entry whose name equals it (exactly, or
// else ignoring ASCII case), or the path it would be created at. Fails when the directory
// can't be searched.
struct Located {
    std::string path;
    bool exists = false;
};

// Tries the exact spelling first and lists the directory only when that is missing. With
// "SAVE.DAT" and "save.dat" present, "Save.dat" finds "SAVE.DAT". Only the leaf is matched this
// way; the directory part must be spelt as the file system wants it.
FileResult<Located> locate(std::string_view name) {
    const auto place = placeOf(name);
    if (!place) {
        return failed<Located>(FileFailure::Other);
    }
    if (place->leaf.empty() || place->leaf == "." || place->leaf == "..") {
        return failed<Located>(FileFailure::PathNotFound);
    }
    const std::string exact = join(*place, place->leaf);
    struct stat status {};
    // With lstat even a symbolic link that leads nowhere counts as existing.
    if (::lstat(exact.c_str(), &status) == 0) {
        return {Located{exact, true}};
    }
    if (errno != ENOENT) {
        return failedWithErrno<Located>();
    }
    DIR* directory = ::opendir(place->directory.c_str());
    if (directory == nullptr) {
        // Here ENOENT means that the directory itself is missing, so it becomes PathNotFound
        // instead of the table's FileNotFound.
        return failed<Located>(errno == ENOENT ? FileFailure::PathNotFound
                                               : failureForErrno(errno));
    }
    // Of several entries that differ only in case, the first in byte order, so the choice
    // does not depend on the order the directory happens to list them in.
    std::optional<std::string> match;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // therefore cleared before each call, and saved after the loop before closedir can change it.
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view entryName(entry->d_name);
        if (equalIgnoringAsciiCase(entryName, place->leaf) && (!match || entryName < *match)) {
            match = std::string(entryName);
        }
        errno = 0;
    }
    const int readError = errno;
    ::closedir(directory);
    if (readError != 0) {
        return failed<Located>(failureForErrno(readError));
    }
    if (match) {
        return {Located{join(*place, *match), true}};
    }
    // A missing entry is no failure yet: openForReading reports it, while openForWriting creates
    // the file under the name as given.
    return {Located{exact, false}};
}

// Puts the temporary in the target's own directory, because a rename can't cross file systems;
// close uses it again to sync that directory.
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, empty file in `directory`, created exclusively so nothing planted there is reused.
FileResult<std::pair<int, std::string>> createTemporary(const PosixCalls& calls,
                                                        const std::string& directory, mode_t mode) {
    // Shared by all objects in the process, so successive saves get different names. The remainder
    // taken below keeps it within the nine digits that temporaryOwner accepts.
    static unsigned counter = 0;
    // A name may be taken, for instance by a leftover of an earlier process with the same id. The
    // next number is then tried, up to 100 times; other errors end the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string leaf = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++ % 1'000'000'000) +
                                 std::string(kTemporarySuffix);
        const std::string path = directory == "." ? leaf : (directory + '/').append(leaf);
        const int fd = openRetrying(calls, path.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            return {{fd, path}};
        }
        if (errno != EEXIST) {
            return failed<std::pair<int, std::string>>(errno == ENOENT ? FileFailure::PathNotFound
                                                                       : failureForErrno(errno));
        }
    }
    return failed<std::pair<int, std::string>>(FileFailure::AccessDenied);
}

// The close is not repeated after EINTR: Linux has released the descriptor by then, and a second
// close could hit one just opened elsewhere.
int closeRetainingErrno(int fd) {
    const int result = ::close(fd);
    return result == 0 ? 0 : errno;
}

}  // namespace

PosixCalls PosixCalls::system() {
    // open is variadic, so the lambda gives it the fixed three parameters of the pointer's type.
    return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
            ::fsync, ::rename};
}

// Zero has no row and would come back as Other, so callers turn success into None themselves.
FileFailure failureForErrno(int error) {
    for (const auto& entry : kErrnoKinds) {
        if (entry.error == error) {
            return entry.failure;
        }
    }
    return FileFailure::Other;
}

PosixFileSystem::PosixFileSystem(std::string directory, PosixCalls calls)
    : calls_(calls), directory_(std::move(directory)) {}

// With "saves" as the directory, "a.dat" becomes "saves/a.dat", while "/tmp/a.dat" stays as it is.
// An empty directory leaves names relative to the current one.
std::string PosixFileSystem::resolve(std::string_view name) const {
    if (directory_.empty() || name.starts_with('/')) {
        return std::string(name);
    }
    return directory_ + "/" + std::string(name);
}

// Nothing is renamed here, so the target of an unfinished write keeps its old content.
PosixFileSystem::~PosixFileSystem() {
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
    // Done before the test for existence, so even an open that finds no file clears leftovers.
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
    // Asks about the descriptor, not the path, so the answer holds for the file really opened even
    // if the name has changed hands since.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return failed<FileHandle>(failureForErrno(error));
    }
    // A directory can be opened read-only without an error, so it is refused here as well.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return failed<FileHandle>(FileFailure::AccessDenied);
    }
    reading_.insert(fd);
    return {fd};
}

FileResult<FileHandle> PosixFileSystem::openForWriting(std::string_view name) {
    const auto located = locate(resolve(name));
    if (!located.ok()) {
        return failed<FileHandle>(located.failure);
    }
    const std::string& target = located.value.path;
    std::optional<mode_t> oldMode;  // a file that is replaced passes its mode on
    if (located.value.exists) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0) {
            return failedWithErrno<FileHandle>();
        }
        if (S_ISDIR(status.st_mode)) {
            return failed<FileHandle>(FileFailure::AccessDenied);
        }
        if (S_ISREG(status.st_mode)) {
            // A file without write permission stays as it is, whoever runs the program.
            if ((status.st_mode & 0222) == 0) {
                return failed<FileHandle>(FileFailure::AccessDenied);
            }
            // A rename needs write permission on the directory only, so the right to write to the
            // old file has to be asked for separately. AT_EACCESS asks for the effective user, the
            // one an open would be judged by.
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
                return failedWithErrno<FileHandle>();
            }
            // The mask passes on the permission bits alone, without set-user-id, set-group-id or
            // sticky.
            oldMode = status.st_mode & 0777;
        }
        // Anything else at the name (a symbolic link, say) is replaced on commit.
    }
    removeStaleTemporaries(directoryOf(target));
    auto temporary = createTemporary(calls_, directoryOf(target), oldMode.value_or(0666));
    if (!temporary.ok()) {
        return failed<FileHandle>(temporary.failure);
    }
    const auto [fd, path] = temporary.value;
    // The umask narrows the mode given at creation: under 022, 0664 would become 0644. This puts
    // the old mode back in full; a new file keeps the narrowed 0666.
    if (oldMode && ::fchmod(fd, *oldMode) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return failed<FileHandle>(failureForErrno(error));
    }
    // Recorded last, so close and the destructor see only temporaries that are ready; the failures
    // above clean up after themselves.
    writing_[fd] = Replacement{target, path};
    return {fd};
}

// pread may return less than asked, so the loop goes on until the buffer is full or the file ends.
// A short count without a failure means the end; with a failure, the count still tells how many
// bytes are valid.
FileResult<std::size_t> PosixFileSystem::read(FileHandle file, std::uint64_t offset,
                                              std::span<std::uint8_t> buffer) {
    if (!reading_.contains(file)) {
        return failed<std::size_t>(FileFailure::InvalidHandle);
    }
    std::size_t done = 0;
    while (done < buffer.size()) {
        const std::uint64_t at = offset + done;
        // A sum below offset has wrapped past 64 bits, and pread can't take a position above
        // off_t's range.
        if (at < offset || at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
            break;  // beyond any file's end
        }
        const ssize_t got =
            ::pread(file, buffer.data() + done, buffer.size() - done, static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {done, failureForErrno(errno)};
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return {done};
}

// Writes at the descriptor's own position, so each call continues where the last one stopped. A
// failure is returned with the count written but not remembered: the caller must then close with
// commit false, or the short file takes the target's place.
FileResult<std::size_t> PosixFileSystem::write(FileHandle file,
                                               std::span<const std::uint8_t> bytes) {
    if (!writing_.contains(file)) {
        return failed<std::size_t>(FileFailure::InvalidHandle);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(file, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {done, failureForErrno(errno)};
        }
        done += static_cast<std::size_t>(put);
    }
    return {done};
}

// For a read handle commit has no effect. A write handle leaves its table before anything can
// fail, so it is invalid afterwards whatever the result.
FileFailure PosixFileSystem::close(FileHandle file, bool commit) {
    if (reading_.erase(file) != 0) {
        const int error = closeRetainingErrno(file);
        return error == 0 ? FileFailure::None : failureForErrno(error);
    }
    const auto found = writing_.find(file);
    if (found == writing_.end()) {
        return FileFailure::InvalidHandle;
    }
    // A copy, because the erase destroys the entry while its paths are still needed.
    const Replacement replacement = found->second;
    writing_.erase(found);
    int error = 0;
    // The data must reach the disk before the rename does, or a power cut could leave the target's
    // name on an incomplete file.
    if (commit && calls_.fsync(file) != 0) {
        error = errno;
    }
    const int closeError = closeRetainingErrno(file);
    // The first error is the one reported; a close error counts only if the sync went well.
    if (error == 0) {
        error = closeError;
    }
    if (commit && error == 0) {
        // The rename swaps the files in one step, so other processes see either the old file or
        // the complete new one.
        if (calls_.rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
            error = errno;
        } else {
            // The new record is in place; a failed sync of the directory still says it may
            // not survive a power cut.
            const int syncError = syncDirectory(calls_, directoryOf(replacement.target));
            return syncError == 0 ? FileFailure::None : failureForErrno(syncError);
        }
    }
    if (!commit || error != 0) {
        ::unlink(replacement.temporary.c_str());
    }
    // A cancelled write gives None unless the close itself failed.
    return error == 0 ? FileFailure::None : failureForErrno(error);
}

}  // namespace platform
