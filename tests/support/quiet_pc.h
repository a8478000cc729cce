#pragma once

// A simulated PC for tests: nothing echoed to the test's own terminal.

#include <chrono>

#include "platform/pc_timer.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace testing_support {

inline platform::simulated_pc::SimulatedPc::Options quietOptions(
    platform::simulated_pc::Nanoseconds startTimeOfDay = std::chrono::hours(12),
    platform::simulated_pc::Nanoseconds operationCost = platform::kSimulatedOperationCost) {
    platform::simulated_pc::SimulatedPc::Options options;
    options.echoTerminal = false;
    options.startTimeOfDay = startTimeOfDay;
    options.operationCost = operationCost;
    return options;
}

}  // namespace testing_support
