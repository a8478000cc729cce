// Reads the command line, picks a platform and runs the game on it.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <iostream>
#include <variant>

#include "app/desktop_run.h"
#include "app/headless_run.h"
#include "app/options.h"

namespace {

// Started with standard input, output or error closed, the first file the program opens would
// take that descriptor, and text for the terminal would go into it: each closed one is opened
// on /dev/null before anything else is. False when that fails.
bool openClosedStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        int opened = -1;
        do {
            opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        } while (opened == -1 && errno == EINTR);
        // The lowest free descriptor is this one: the ones below it are open.
        if (opened != descriptor) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) try {
    if (!openClosedStandardStreams()) {
        return 2;  // nowhere to say so
    }
    auto parsed = app::parseOptions(argc, argv);
    if (std::holds_alternative<app::HelpRequested>(parsed)) {
        std::cout << app::helpText();
        return 0;
    }
    if (std::holds_alternative<app::VersionRequested>(parsed)) {
        std::cout << app::versionText();
        return 0;
    }
    if (const auto* error = std::get_if<app::UsageError>(&parsed)) {
        std::cerr << "varstapunto: " << error->message << "\n"
                  << "Try 'varstapunto --help'.\n";
        return 2;
    }
    const auto& options = std::get<app::Options>(parsed);
    return options.headlessScript ? app::runHeadless(options) : app::runDesktop(options);
} catch (const std::exception& failure) {
    // What the runs could not handle (out of memory, say) ends with its message, not an abort.
    std::cerr << "varstapunto: " << failure.what() << "\n";
    return 1;
}
