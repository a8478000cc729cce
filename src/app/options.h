#pragma once

// The command line.

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "platform/pc_timer.h"

namespace app {

struct Options {
    std::optional<std::string> headlessScript;  // --headless SCRIPT ("-" is standard input)
    std::chrono::nanoseconds operationCost = platform::kSimulatedOperationCost;  // --op-time
    bool fullscreen = false;                                                     // --fullscreen
    std::optional<std::string> recordScript;                                     // --record FILE
    std::optional<std::string> recordDirectory;                                  // --dir DIR
    std::optional<std::string> watchScript;                                      // --watch FILE
    std::optional<int> watchedLift;                                              // --lift N
    std::optional<std::string> liftsScript;                                      // --lifts FILE
    std::optional<std::string> shotsDirectory;                                   // --shots DIR
    std::optional<std::string> graphFile;                                        // --graph FILE
    std::optional<std::string> renderer;  // --renderer: "software" or "accelerated"
    // --send URL FILE: a key script posted to a record table's server
    std::optional<std::string> sendUrl;
    std::optional<std::string> sendScript;
};

struct HelpRequested {};
struct VersionRequested {};
struct UsageError {
    std::string message;
};

using ParsedOptions = std::variant<Options, HelpRequested, VersionRequested, UsageError>;

ParsedOptions parseOptions(int argc, char** argv);
std::string helpText();
// "varstapunto VERSION" and the licence, as --version prints them.
std::string versionText();

}  // namespace app
