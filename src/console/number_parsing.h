#pragma once

// The file reader's rule for reading a number item.

#include "console/text.h"

namespace console {

// Decimal with exponent, or &H, &O, &Q, &B forms. The result is in extended precision; a
// non-number reads as 0.
long double parseNumberItem(const Text& item);

}  // namespace console
