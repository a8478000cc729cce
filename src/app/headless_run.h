#pragma once

#include "app/options.h"

namespace app {

// Runs the game on the simulated PC from a key script; returns the exit status.
int runHeadless(const Options& options);

}  // namespace app
