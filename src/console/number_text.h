#pragma once

// The two text forms of a Number.

#include "console/text.h"

namespace console {

// On the screen: 7 significant digits, a sign or a space before, a space after.
Text numberText(float value);

// In a file: up to 15 significant digits, nothing around them. Infinite or not a number:
// error 6.
Text fileNumberText(float value);

// The number reading rule of the file reader: decimal with exponent, or &H, &O, &Q, &B forms.
// The result is in extended precision; a non-number reads as 0.
long double parseNumberItem(const Text& item);

}  // namespace console
