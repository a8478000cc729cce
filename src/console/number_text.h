#pragma once

// The two text forms of a Number.

#include "console/text.h"

namespace console {

// On the screen: 7 significant digits, a sign or a space before, a space after.
Text numberText(float value);

// In a file: up to 15 significant digits, nothing around them. Infinite or not a number:
// error 6.
Text fileNumberText(float value);

}  // namespace console
