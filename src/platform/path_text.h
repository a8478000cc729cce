#pragma once

// Paths between the program's UTF-8 text and std::filesystem. A path's own string
// conversions use the system's narrow code page, which on Windows is not UTF-8: a directory
// with an "ä" in its name would come out garbled there.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
