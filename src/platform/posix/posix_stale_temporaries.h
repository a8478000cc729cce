#pragma once

#include <string>

namespace platform::posix {

// Removes our temporary files in `directory` that no process holds and whose process is not
// seen alive (a save cut short by a kill leaves one). A directory that can't be read is left
// alone: the open says why.
void removeStaleTemporaries(const std::string& directory);

}  // namespace platform::posix
