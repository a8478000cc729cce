// Reads the command line, picks a platform and runs the game on it.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// Reads the command line and runs what it asks for; returns the exit status.
int run(int argc, char** argv) {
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
}

}  // namespace

int main(int argc, char** argv) {
    if (!openClosedStandardStreams()) {
        return 2;  // nowhere to say so
    }
    // The runs report their own failures; one that still escapes (no memory for the command
    // line, say) is reported here too and fails the run, instead of aborting it.
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "varstapunto: %s\n", failure.what());
    } catch (...) {
        std::fputs("varstapunto: an unexpected failure\n", stderr);
    }
    return 1;
}
