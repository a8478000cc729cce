/*
 * Writes a float as text from its exact decimal digits, refusing infinities and NaN with Overflow.
 * Negative zero compares equal to 0, so it is written without a sign.
 */
#include "console/number_text.h"

#include <cmath>

#include "console/decimal.h"
#include "console/error_numbers.h"
#include "console/run_time_error.h"

namespace console {

Text numberText(float value) {
    if (!std::isfinite(value)) {
        throw RunTimeError{Overflow};
    }
    if (value == 0) {
        return " 0 ";
    }
    Decimal decimal = exactDecimal(std::fabs(value));
    roundHalfAway(decimal, 7);
    Text text(1, value < 0 ? '-' : ' ');
    text += placeDigits(decimal, 7);
    text += ' ';
    return text;
}

Text fileNumberText(float value) {
    if (!std::isfinite(value)) {
        throw RunTimeError{Overflow};
    }
    if (value == 0) {
        return "0";
    }
    Decimal decimal = exactDecimal(std::fabs(value));
    // With 4996 after the fifteenth digit, this step leaves 500 and the next rounds up; a single
    // rounding would go down.
    roundToNearest(decimal, 18);
    roundHalfAway(decimal, 15);
    Text text = value < 0 ? "-" : "";
    text += placeDigits(decimal, 15);
    return text;
}

}  // namespace console
