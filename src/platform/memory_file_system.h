#pragma once

// Files kept in memory: names matched without regard to ASCII case, a file written takes its
// place only on commit. For runs that must leave no file behind (fuzzing, replays) and hosts
// with no files of their own.

#include <map>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

class MemoryFileSystem : public FileSystem {
  public:
    void put(std::string_view name, std::string bytes);
    // The file's bytes, or nothing when there is no such file.
    const std::string* find(std::string_view name) const;

    FileResult<FileHandle> openForReading(std::string_view name) override;
    FileResult<FileHandle> openForWriting(std::string_view name) override;
    FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                 std::span<std::uint8_t> buffer) override;
    FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    FileFailure close(FileHandle file, bool commit) override;

  private:
    struct Open {
        std::string name;   // the key in files_
        std::string bytes;  // the contents read, or written so far
        bool writing = false;
    };
    static std::string key(std::string_view name);

    std::map<std::string, std::string> files_;  // by upper-case name
    std::map<FileHandle, Open> open_;
    FileHandle next_ = 3;
};

}  // namespace platform
