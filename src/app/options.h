#pragma once

// The command line.

#include <chrono>
#include <optional>
#include <string>
#include <variant>

namespace app {

struct Options {
    std::optional<std::string> headlessScript;  // --headless SCRIPT ("-" is standard input)
    std::chrono::nanoseconds operationCost = std::chrono::microseconds(1);  // --op-time
    bool fullscreen = false;                                                // --fullscreen
    std::optional<std::string> recordScript;                                // --record FILE
};

struct HelpRequested {};
struct UsageError {
    std::string message;
};

std::variant<Options, HelpRequested, UsageError> parseOptions(int argc, char** argv);
std::string helpText();

// Runs the game on the simulated PC from a key script; returns the exit status.
int runHeadless(const Options& options);
// Runs the game in a window on the desktop; returns the exit status.
int runDesktop(const Options& options);

}  // namespace app
