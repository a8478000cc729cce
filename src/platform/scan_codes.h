#pragma once

// The PC keyboard's scan codes, as its BIOS gives them with code 0 for an extended key.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

namespace platform::scan {

inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
// F1 to F10 follow each other from 59; F11 and F12 came later and stand apart.
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;

// The scan code of each letter's key, a to z (Alt with a letter gives it).
inline constexpr std::array<std::uint8_t, 26> kLetters = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// The scan code of function key n, 1 to 12.
constexpr std::uint8_t functionKey(int n) {
    return n <= 10 ? static_cast<std::uint8_t>(kF1 + n - 1) : n == 11 ? kF11 : kF12;
}

constexpr KeyEvent extended(std::uint8_t scanCode) {
    return KeyEvent{0, scanCode};
}

}  // namespace platform::scan
