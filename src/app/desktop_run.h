#pragma once

#include "app/options.h"

namespace app {

// Runs the game in a window on the desktop; returns the exit status.
int runDesktop(const Options& options);

// Shows the replay of --watch in a window; returns the exit status.
int runWatch(const Options& options);

}  // namespace app
