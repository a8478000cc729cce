#pragma once

// Where the desktop keeps the record file: the player's data directory as the host's rules
// find it, seeded with the default record on the first start.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/host.h"

namespace app {

using platform::host::Environment;

// On Linux, $XDG_DATA_HOME/varstapunto, or $HOME/.local/share/varstapunto when XDG_DATA_HOME
// is unset, empty or relative (the XDG rules say to ignore a relative one). A message when
// HOME is needed and is not an absolute path either.
std::variant<std::filesystem::path, std::string> playerDataDirectory(
    const Environment& environment);

// Makes `directory` (with its parents; new ones are the player's alone) and, when it holds no
// record file (whatever the case of its name), copies `defaultRecord` into it. An existing
// record is never replaced, not even by a second program seeding at the same moment.
// The reason, when it fails.
std::optional<std::string> seedRecord(const std::filesystem::path& directory,
                                      const std::filesystem::path& defaultRecord);

// The default record that comes with the game: share/varstapunto/paino.enk of the
// installation the running program belongs to or, for a program in a build tree, the
// source tree's. When none is there, the installed place (for messages).
std::filesystem::path defaultRecordFile();

}  // namespace app
