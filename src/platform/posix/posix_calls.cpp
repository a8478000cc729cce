/*
 * Fills the call table with the real system calls and wraps calls made through it. Open, sync and
 * rename repeat while they fail with EINTR; a failed open leaves its reason in errno, while the
 * other wrappers return it.
 */
#include "platform/posix/posix_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

PosixCalls PosixCalls::system() {
    // The system's open is variadic, so a lambda gives it the three-argument signature that the
    // pointer needs.
    return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
            ::fsync, ::rename, ::close};
}

namespace posix {

int openRetrying(const PosixCalls& calls, const char* path, int flags, mode_t mode) {
    int fd = -1;
    do {
        fd = calls.open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int syncRetrying(const PosixCalls& calls, int fd) {
    int result = 0;
    do {
        result = calls.fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

int renameRetrying(const PosixCalls& calls, const char* from, const char* to) {
    int result = 0;
    do {
        result = calls.rename(from, to);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

int closeRetainingErrno(const PosixCalls& calls, int fd) {
    return calls.close(fd) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace posix
}  // namespace platform
