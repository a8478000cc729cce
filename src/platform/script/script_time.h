#pragma once

// Times in a key script: seconds since the start, at most a year, and the clock line's time
// of day.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/script/script_line.h"

namespace platform::script {

inline constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// "SECONDS[.FRACTION]" (either part may be left out, not both), at most a year; `written` is
// the time as the line has it, for the message.
std::variant<std::chrono::nanoseconds, Failure> seconds(std::string_view text,
                                                        std::string_view written);

// "HH:MM:SS[.FRACTION]" as time since midnight.
std::optional<std::chrono::nanoseconds> timeOfDay(std::string_view text);

// The end of a message about a time beyond the one-year bound.
std::string moreThanAYear();

}  // namespace platform::script
