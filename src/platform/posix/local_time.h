#pragma once

// The local time of day as a POSIX system tells it.

#include <chrono>

namespace platform::posix {

// The local time since midnight now, from the system's wall clock.
std::chrono::nanoseconds localTimeOfDay();

}  // namespace platform::posix
