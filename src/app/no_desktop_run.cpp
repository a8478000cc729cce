// A build without the desktop platform: the desktop run says so.

#include <cstdio>

#include "app/options.h"

namespace app {

int runDesktop(const Options&) {
    std::fprintf(stderr,
                 "varstapunto: this build has no desktop\n(--headless SCRIPT plays the game "
                 "without a display)\n");
    return 1;
}

int runWatch(const Options& options) {
    return runDesktop(options);
}

}  // namespace app
