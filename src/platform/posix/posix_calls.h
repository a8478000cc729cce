#pragma once

// The system calls whose interruptions and failures matter to a save, replaceable by a test.

#include <sys/types.h>

namespace platform {

struct PosixCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*close)(int fd);
    static PosixCalls system();
};

namespace posix {

// An open that a signal interrupted is made again.
int openRetrying(const PosixCalls& calls, const char* path, int flags, mode_t mode = 0);

// A sync that a signal interrupted is made again: 0, or the error number of the failure.
int syncRetrying(const PosixCalls& calls, int fd);

// A rename that a signal interrupted is made again: 0, or the error number of the failure.
int renameRetrying(const PosixCalls& calls, const char* from, const char* to);

// Closes `fd`: 0, or the error number of the failed close. An interrupted close counts as
// done: the system has let go of the descriptor already, and a second close could close a
// file opened since under the same number.
int closeRetainingErrno(const PosixCalls& calls, int fd);

}  // namespace posix
}  // namespace platform
