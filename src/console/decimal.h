#pragma once

// Exact decimal digits of a binary floating-point value, rounded and placed as the number
// texts write them.

#include <cstddef>
#include <string>

namespace console {

// A positive value as decimal digits: value = 0.d1 d2 ... ds x 10^point, no leading or
// trailing zeros.
struct Decimal {
    std::string digits;
    int point = 0;
};

// The exact decimal expansion of a positive finite double (every float converts exactly).
Decimal exactDecimal(double magnitude);

// Rounds to `count` significant digits, halves away from zero.
void roundHalfAway(Decimal& decimal, std::size_t count);

// Rounds to `count` significant digits, to nearest, an exact half to an even last digit.
void roundToNearest(Decimal& decimal, std::size_t count);

// The digits with their point, or the exponent form when the point lies more than `width`
// places away from them.
std::string placeDigits(const Decimal& decimal, int width);

}  // namespace console
