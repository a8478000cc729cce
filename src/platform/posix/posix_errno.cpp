/*
 * Turns an errno value into a kind of file failure by searching a constant table from the top,
 * with Other when no row matches. Several numbers may share one kind, so the translation cannot be
 * reversed. Rows for numbers that not every system defines are compiled in only where they exist.
 */
#include "platform/posix/posix_errno.h"

#include <cerrno>

namespace platform {

namespace {

// One row of the table: a number and the failure it gives.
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

}  // namespace

// ENOENT gives FileNotFound, but ENOTDIR, where a part of the path is no directory, gives
// PathNotFound. 0 has no row and would give Other, so call this only after a failure.
FileFailure failureForErrno(int error) {
    for (const auto& entry : kErrnoKinds) {
        if (entry.error == error) {
            return entry.failure;
        }
    }
    return FileFailure::Other;
}

}  // namespace platform
