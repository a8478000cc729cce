#pragma once

#include "app/options.h"

namespace app {

// Runs the game in a window on the desktop; returns the exit status.
int runDesktop(const Options& options);

}  // namespace app
