#pragma once

// The character codes that the PC keyboard's control keys type.

#include <cstdint>

namespace platform::control {

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;

}  // namespace platform::control
