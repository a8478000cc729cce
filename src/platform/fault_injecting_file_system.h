#pragma once

// A file system that passes every request on to another one, except those a test has told
// to fail: each such request fails once, in the order given, without reaching the other.

#include <deque>
#include <map>
#include <optional>

#include "platform/file_system.h"

namespace platform {

// The file-system requests that can be made to fail.
enum class FileRequest { OpenForReading, OpenForWriting, Read, Write, Close };

class FaultInjectingFileSystem : public FileSystem {
  public:
    explicit FaultInjectingFileSystem(FileSystem& files) : files_(files) {}

    // The next `request` fails with `failure`. A failed write takes no bytes; a failed close
    // still closes the file and leaves the old one as it was.
    void failNext(FileRequest request, FileFailure failure);

    FileResult<FileHandle> openForReading(std::string_view name) override;
    FileResult<FileHandle> openForWriting(std::string_view name) override;
    FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                 std::span<std::uint8_t> buffer) override;
    FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    FileFailure close(FileHandle file, bool commit) override;

  private:
    std::optional<FileFailure> takeFailure(FileRequest request);

    FileSystem& files_;
    std::map<FileRequest, std::deque<FileFailure>> failures_;
};

}  // namespace platform
