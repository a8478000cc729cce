#pragma once

// The code-page-437 control and punctuation codes that the console services act on.

#include <cstdint>

#include "platform/control_keys.h"

namespace console {

inline constexpr std::uint8_t kBackspace = platform::control::kBackspace;
inline constexpr std::uint8_t kTab = platform::control::kTab;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kEnter = platform::control::kEnter;  // the carriage return
inline constexpr std::uint8_t kEndOfData = 26;  // a file's data ends at this byte
inline constexpr std::uint8_t kEscape = platform::control::kEscape;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kQuote = 34;
inline constexpr std::uint8_t kComma = 44;

}  // namespace console
