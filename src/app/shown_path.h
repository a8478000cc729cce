#pragma once

// Paths as the program's messages show them: in UTF-8, their control bytes escaped.

#include <filesystem>
#include <string>

namespace app {

std::string shownPath(const std::filesystem::path& path);

// The target of the link at `path`, as it is written; "?" when it can't be read.
std::string shownLinkTarget(const std::filesystem::path& path);

}  // namespace app
