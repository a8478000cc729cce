#pragma once

// A record file missing beside what a save cut short by a kill left (an older build's
// replacement on Windows moved the old record aside before the new one took its name): the
// player's record comes back from it at start, never the default in its place.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Whether the bytes are a record as the game writes it: one line of a number, a quoted name and
// a number, ended by CR LF.
bool wholeRecordLine(std::string_view bytes);

// The files a save cut short left beside the one at a path, newest first.
using Leftovers = std::function<std::vector<std::string>(const std::string& beside)>;

// When `directory` holds no record file, the newest of the leftovers beside it that holds a
// whole record takes its name. Whether one did; a move that fails is told on standard error.
bool recoverMissingRecord(const std::filesystem::path& directory, const Leftovers& leftovers);
// The same with the host's leftovers.
bool recoverMissingRecord(const std::filesystem::path& directory);

}  // namespace app
