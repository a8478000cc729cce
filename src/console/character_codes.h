#pragma once

// The code-page-437 control and punctuation codes that the console services act on.

#include <cstdint>

namespace console {

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kEnter = kCarriageReturn;  // the code the Enter key gives
inline constexpr std::uint8_t kEndOfData = 26;           // a file's data ends at this byte
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kQuote = 34;
inline constexpr std::uint8_t kComma = 44;

}  // namespace console
