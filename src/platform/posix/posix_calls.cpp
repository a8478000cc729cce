#include "platform/posix/posix_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

PosixCalls PosixCalls::system() {
    return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
            ::fsync, ::rename};
}

namespace posix {

int openRetrying(const PosixCalls& calls, const char* path, int flags, mode_t mode) {
    int fd = -1;
    do {
        fd = calls.open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int closeRetainingErrno(int fd) {
    const int result = ::close(fd);
    return result == 0 ? 0 : errno;
}

}  // namespace posix
}  // namespace platform
