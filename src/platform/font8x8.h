#pragma once

// The display adapter's character set: an 8 x 8 glyph for each code-page-437 code.

#include <array>
#include <cstdint>

namespace platform {

// Eight rows from the top; in each row the most significant bit is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

const Glyph& glyph(std::uint8_t code);

}  // namespace platform
