#pragma once

// Finding a file by a name without regard to ASCII case, as the program's names expect.

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform::posix {

// Where a name is found: the path of the existing entry whose name equals it (exactly, or
// else ignoring ASCII case), or the path it would be created at.
struct Located {
    std::string path;
    bool exists = false;
};

// Fails when the directory can't be searched.
FileResult<Located> locate(std::string_view name);

// The directory that holds `path`: "." for a name without one.
std::string directoryOf(const std::string& path);
// The path of `leaf` in `directory` (as directoryOf gives it): its inverse.
std::string pathIn(const std::string& directory, const std::string& leaf);

}  // namespace platform::posix
