#pragma once

#include "app/options.h"

namespace app {

// Posts the key script of --send to a record table's server and prints its rank there, or
// the server's message with a non-zero exit status. Its maker is app/send/NAME.cpp.
int runSend(const Options& options);

}  // namespace app
