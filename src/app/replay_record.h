#pragma once

// The record a replay plays on when its script has no record line, and where the window's
// files are.

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// Where the window's record lives (--dir DIR, or the player's data directory): the
// screenshots go there. "" (the current directory) when there is no data directory.
std::string watchingDirectory(const Options& options);

// A copy of the window's record file in `directory`, or of the default record when the
// player has none yet (as the window's first start would give). Nothing when none can be
// read: the game then stops as it does without one.
std::optional<std::string> recordToWatchOn(const Options& options, const std::string& directory);

}  // namespace app
