#pragma once

// A file read through any file system, up to a bound.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

// The file's first `longest` bytes (all of them when it is no longer); nothing when it can't
// be opened or read.
std::optional<std::string> readFileContents(FileSystem& files, std::string_view name,
                                            std::uint64_t longest);

}  // namespace platform
