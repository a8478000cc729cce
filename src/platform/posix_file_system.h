#pragma once

// Files in the current directory of a POSIX system. Names are matched without regard to case;
// a file opened for writing is a new file beside the old one that takes its place on commit.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace platform {

class PosixFileSystem {
  public:
    PosixFileSystem() = default;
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
    std::map<FileHandle, Replacement> writing_;
    std::set<FileHandle> reading_;
};

// The kind of failure for a POSIX error number.
FileFailure failureForErrno(int error);

}  // namespace platform
