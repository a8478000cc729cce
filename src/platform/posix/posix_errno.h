#pragma once

// What a failed POSIX call's error number means to a program: one of the kinds of file failure.

#include <cerrno>

#include "platform/file_system.h"

namespace platform {

// The kind of failure for a POSIX error number.
FileFailure failureForErrno(int error);

namespace posix {

template <typename T>
FileResult<T> failed(FileFailure failure) {
    return FileResult<T>{T{}, failure};
}

// A failure for the error number that the last failed call left in errno.
template <typename T>
FileResult<T> failedWithErrno() {
    return failed<T>(failureForErrno(errno));
}

}  // namespace posix
}  // namespace platform
