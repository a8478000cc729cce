#pragma once

// Files in the browser's storage: the POSIX files of a directory that the page has mounted
// from IndexedDB, made to persist once a file written whole has taken its old one's place.

#include <memory>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace platform::web {

class BrowserStorage : public FileSystem {
  public:
    explicit BrowserStorage(std::string directory);

    FileResult<FileHandle> openForReading(std::string_view name) override;
    FileResult<FileHandle> openForWriting(std::string_view name) override;
    FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                 std::span<std::uint8_t> buffer) override;
    FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    // A committed file persists after its rename: a flush before it would keep the old record
    // and the temporary file in the storage.
    FileFailure close(FileHandle file, bool commit) override;

  private:
    std::unique_ptr<FileSystem> files_;
    std::set<FileHandle> writing_;
};

}  // namespace platform::web
