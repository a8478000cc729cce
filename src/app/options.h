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

}  // namespace app
