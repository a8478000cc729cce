#pragma once

// A whole file read through any file system.

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

// The file's bytes; nothing when it can't be opened or read.
std::optional<std::string> readFileContents(FileSystem& files, std::string_view name);

}  // namespace platform
