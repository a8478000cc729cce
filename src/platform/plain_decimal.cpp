/*
 * Splits the text at its first '.', trims the zeros that do not affect the value and keeps both
 * digit runs as views. Nothing is converted until a comparison or a nanosecond value is asked for.
 * A whole part too long to convert counts as above every limit in the comparisons, but as 0 in the
 * nanosecond values.
 */
#include "platform/plain_decimal.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

bool digitsOnly(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The whole part's value, or nothing when it has more digits than an int64_t surely holds.
std::optional<std::int64_t> wholeValue(std::string_view digits) {
    // Any 18 digits stay below 2^63, about 9.22e18, so the loop cannot overflow.
    if (digits.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace

std::optional<PlainDecimal> PlainDecimal::read(std::string_view text) {
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // A second '.' ends up in the fraction and fails the digit test.
    if (!digitsOnly(whole) || !digitsOnly(fraction) || (whole.empty() && fraction.empty())) {
        return std::nullopt;
    }
    // For "000" the search gives npos, which min turns into the length, leaving an empty view.
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    const std::size_t last = fraction.find_last_not_of('0');
    fraction = fraction.substr(0, last == std::string_view::npos ? 0 : last + 1);
    return PlainDecimal(whole, fraction);
}

bool PlainDecimal::wholeAbove(std::int64_t units) const {
    const std::optional<std::int64_t> value = wholeValue(whole_);
    return !value || *value > units;
}

bool PlainDecimal::above(std::int64_t units) const {
    const std::optional<std::int64_t> value = wholeValue(whole_);
    return !value || *value > units || (*value == units && !fraction_.empty());
}

std::int64_t PlainDecimal::wholeNanoseconds(int unitDigits) const {
    std::int64_t value = wholeValue(whole_).value_or(0);
    // "12.5" with 3 unit digits goes 12, 125, 1250, 12500: missing digits count as 0.
    for (int i = 0; i < unitDigits; ++i) {
        const auto at = static_cast<std::size_t>(i);
        value = value * 10 + (at < fraction_.size() ? fraction_[at] - '0' : 0);
    }
    return value;
}

std::int64_t PlainDecimal::nearestNanoseconds(int unitDigits) const {
    const auto next = static_cast<std::size_t>(unitDigits);
    // The first digit cut off decides: "0.0005" with 3 unit digits gives 1, "0.0004" gives 0.
    const bool halfOrMore = next < fraction_.size() && fraction_[next] >= '5';
    return wholeNanoseconds(unitDigits) + (halfOrMore ? 1 : 0);
}

}  // namespace platform
