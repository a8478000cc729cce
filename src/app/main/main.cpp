// Reads the command line, picks a platform and runs the game on it.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/desktop_run.h"
#include "app/headless_run.h"
#include "app/lifts_run.h"
#include "app/option_checks.h"
#include "app/options.h"
#include "app/send_run.h"
#include "app/shown_path.h"
#include "platform/host.h"
#include "platform/messages.h"

namespace {

// Whether all that was written to standard output and error reached them (a full disk, a
// closed pipe); a failure of standard output is said on standard error, with its reason: the
// final flush's, or `writeError`, that of a write before it (a text longer than the buffer).
bool outputsWritten(int writeError = 0) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = flushed ? writeError : errno;
    if (!flushed || std::ferror(stdout) != 0 || !std::cout.good()) {
        platform::warn(std::string("cannot write to standard output") +
                       (error == 0 ? "" : ": " + std::string(std::strerror(error))));
        return false;
    }
    return std::fflush(stderr) == 0 && std::ferror(stderr) == 0 && std::cerr.good();
}

// Reads the command line and runs what it asks for; returns the exit status. Output that
// could not be written fails the run: with 2 for the options' own texts, with the run's
// failure status (that of an error stop) for a run.
int run(int argc, char** argv) {
    // The arguments as UTF-8, whatever the host keeps them in.
    std::vector<std::string> line = platform::host::commandLine(argc, argv);
    std::vector<char*> arguments;
    arguments.reserve(line.size() + 1);
    for (std::string& argument : line) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    auto parsed = app::parseOptions(static_cast<int>(line.size()), arguments.data());
    if (std::holds_alternative<app::HelpRequested>(parsed)) {
        errno = 0;
        std::cout << app::helpText();
        return outputsWritten(std::cout.good() ? 0 : errno) ? 0 : 2;
    }
    if (std::holds_alternative<app::VersionRequested>(parsed)) {
        errno = 0;
        std::cout << app::versionText();
        return outputsWritten(std::cout.good() ? 0 : errno) ? 0 : 2;
    }
    const auto refuse = [](const app::UsageError& error) {
        platform::warn(error.message);
        std::cerr << "Try 'varstapunto --help'.\n";
        return 2;
    };
    if (const auto* error = std::get_if<app::UsageError>(&parsed)) {
        return refuse(*error);
    }
    auto& options = std::get<app::Options>(parsed);
    if (const auto error = app::checkAgainstTheSystem(options)) {
        return refuse(*error);
    }
    const int status = options.sendUrl          ? app::runSend(options)
                       : options.headlessScript ? app::runHeadless(options)
                       : options.liftsScript    ? app::runLifts(options)
                       : options.watchScript    ? app::runWatch(options)
                                                : app::runDesktop(options);
    return outputsWritten() || status != 0 ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::host::openClosedStandardStreams()) {
        return 2;  // nowhere to say so
    }
    // The runs report their own failures; one that still escapes (no memory for the command
    // line, say) is reported here too and fails the run, instead of aborting it.
    try {
        return run(argc, argv);
    } catch (const std::filesystem::filesystem_error& failure) {
        // Which path and why, in the program's words rather than the library's.
        platform::warn("cannot use " + app::shownPath(failure.path1()) + ": " +
                       failure.code().message());
    } catch (const std::exception& failure) {
        platform::warn(failure.what());
    } catch (...) {
        platform::warn("an unexpected failure");
    }
    return 1;
}
