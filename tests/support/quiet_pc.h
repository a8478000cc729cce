#pragma once

// A simulated PC for tests: nothing echoed to the test's own terminal.

#include <chrono>

#include "platform/headless/simulated_pc.h"
#include "platform/pc_timer.h"

namespace testing_support {

inline platform::headless::SimulatedPc::Options quietOptions(
    platform::headless::Nanoseconds startTimeOfDay = std::chrono::hours(12),
    platform::headless::Nanoseconds operationCost = platform::kSimulatedOperationCost) {
    platform::headless::SimulatedPc::Options options;
    options.echoTerminal = false;
    options.startTimeOfDay = startTimeOfDay;
    options.operationCost = operationCost;
    return options;
}

}  // namespace testing_support
