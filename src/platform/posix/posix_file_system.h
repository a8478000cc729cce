#pragma once

// Files of a POSIX system, by default in the current directory. Names are matched without
// regard to case; a file opened for writing is a new file beside the old one that takes its
// place on commit.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/posix_errno.h"

namespace platform {

// A new file is written beside the old one as ".varstapunto-PID-N.tmp" and takes its place on
// commit, made durable (the file and then its directory synced); such files that no process
// holds any longer (a save killed half-way) are removed at the next open.
class PosixFileSystem : public FileSystem {
  public:
    // Relative names are found in `directory` ("": the current directory).
    explicit PosixFileSystem(std::string directory = "", PosixCalls calls = PosixCalls::system());
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;
    ~PosixFileSystem() override;  // throws away files still open for writing

    FileResult<FileHandle> openForReading(std::string_view name) override;
    FileResult<FileHandle> openForWriting(std::string_view name) override;
    FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                 std::span<std::uint8_t> buffer) override;
    FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    FileFailure close(FileHandle file, bool commit) override;
    std::optional<std::string> lastWriteFailure() const override { return lastWriteFailure_; }

  private:
    // The name as the system finds it: in the directory unless it is absolute.
    std::string resolve(std::string_view name) const;
    // Notes why writing `path` failed, and passes the failure on.
    FileFailure writeFailed(const std::string& path, FileFailure failure, const std::string& why);

    struct Replacement {
        std::string target;     // the name the file takes on commit
        std::string temporary;  // the new file beside it
    };
    PosixCalls calls_;
    std::map<FileHandle, Replacement> writing_;
    std::set<FileHandle> reading_;
    std::string directory_;
    std::optional<std::string> lastWriteFailure_;
};

}  // namespace platform
