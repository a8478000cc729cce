#pragma once

// The local time of day as Windows tells it.

#include <chrono>

namespace platform::windows {

// The local time since midnight now, from the system's clock and its time zone.
std::chrono::nanoseconds localTimeOfDay();

}  // namespace platform::windows
