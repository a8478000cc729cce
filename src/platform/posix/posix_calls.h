#pragma once

// The system calls whose interruptions and failures matter to a save, replaceable by a test.

#include <sys/types.h>

namespace platform {

struct PosixCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    static PosixCalls system();
};

namespace posix {

// An open that a signal interrupted is made again.
int openRetrying(const PosixCalls& calls, const char* path, int flags, mode_t mode = 0);

// Closes `fd`: 0, or the error number of the failed close.
int closeRetainingErrno(int fd);

}  // namespace posix
}  // namespace platform
