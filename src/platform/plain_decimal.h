#pragma once

// A number written as plain decimal digits (an option's microseconds, a key script's seconds),
// read exactly however many digits it has, and turned into nanoseconds by one rule: rounded to
// the nearest nanosecond, a half up.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

class PlainDecimal {
  public:
    // Digits with at most one '.' and at least one digit ("5", "0.25", ".5", "5."); no sign,
    // exponent, "inf" or "nan". The value keeps views of `text`, which must outlive it.
    static std::optional<PlainDecimal> read(std::string_view text);

    bool isZero() const { return whole_.empty() && fraction_.empty(); }
    // Whether the whole part alone is more than `units`.
    bool wholeAbove(std::int64_t units) const;
    // Whether the value is more than `units`: a fraction on top of them counts.
    bool above(std::int64_t units) const;

    // The value in nanoseconds, one unit being 10^`unitDigits` of them (3 for microseconds,
    // 9 for seconds), the rest of a nanosecond cut off or rounded to the nearest, a half up.
    // The whole part must be small enough for the result (test it with wholeAbove first).
    std::int64_t wholeNanoseconds(int unitDigits) const;
    std::int64_t nearestNanoseconds(int unitDigits) const;

  private:
    PlainDecimal(std::string_view whole, std::string_view fraction)
        : whole_(whole), fraction_(fraction) {}

    std::string_view whole_;     // without leading zeros
    std::string_view fraction_;  // without trailing zeros
};

}  // namespace platform
