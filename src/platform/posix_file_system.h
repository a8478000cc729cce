#pragma once

// Files in the current directory of a POSIX system. Names are matched without regard to case.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace platform {

// The system calls whose interruptions and failures matter to a save, replaceable by a test.
struct PosixCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    static PosixCalls system();
};

// Files in the current directory of a POSIX system. A new file is written beside the old one
// as ".varstapunto-PID-N.tmp" and takes its place on commit, made durable (the file and then
// its directory synced); such files left by a process that is gone (killed during a save) are
// removed at the next open.
class PosixFileSystem {
  public:
    explicit PosixFileSystem(PosixCalls calls = PosixCalls::system()) : calls_(calls) {}
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;
    ~PosixFileSystem();  // throws away files still open for writing

    FileResult<FileHandle> openForReading(std::string_view name);
    FileResult<FileHandle> openForWriting(std::string_view name);
    FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                 std::span<std::uint8_t> buffer);
    FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes);
    FileFailure close(FileHandle file, bool commit);

  private:
    struct Replacement {
        std::string target;     // the name the file takes on commit
        std::string temporary;  // the new file beside it
    };
    PosixCalls calls_;
    std::map<FileHandle, Replacement> writing_;
    std::set<FileHandle> reading_;
};

// The kind of failure for a POSIX error number.
FileFailure failureForErrno(int error);

}  // namespace platform
