#pragma once

// What the command line names on this system, checked before anything is written: a
// refused command line leaves every file as it was.

#include <optional>

#include "app/options.h"

namespace app {

// Refuses a --record FILE that can't take a key script: one that exists and is not a regular
// file (a directory, a device, a FIFO), one the player may not write, one in a directory that
// can't take a new file. A symbolic link at FILE is followed: `options` then names the file
// it points to, so the script replaces that file and the link stays.
std::optional<UsageError> checkAgainstTheSystem(Options& options);

}  // namespace app
