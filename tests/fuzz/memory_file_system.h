#pragma once

// Files kept in memory, for fuzz targets that run the game thousands of times a second: names
// matched without regard to ASCII case, a file written takes its place only on commit.

#include <map>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace fuzz {

class MemoryFileSystem : public platform::FileSystem {
  public:
    void put(std::string_view name, std::string bytes);
    // The file's bytes, or nothing when there is no such file.
    const std::string* find(std::string_view name) const;

    platform::FileResult<platform::FileHandle> openForReading(std::string_view name) override;
    platform::FileResult<platform::FileHandle> openForWriting(std::string_view name) override;
    platform::FileResult<std::size_t> read(platform::FileHandle file, std::uint64_t offset,
                                           std::span<std::uint8_t> buffer) override;
    platform::FileResult<std::size_t> write(platform::FileHandle file,
                                            std::span<const std::uint8_t> bytes) override;
    platform::FileFailure close(platform::FileHandle file, bool commit) override;

  private:
    struct Open {
        std::string name;   // the key in files_
        std::string bytes;  // the contents read, or written so far
        bool writing = false;
    };
    static std::string key(std::string_view name);

    std::map<std::string, std::string> files_;  // by upper-case name
    std::map<platform::FileHandle, Open> open_;
    platform::FileHandle next_ = 3;
};

}  // namespace fuzz
