/*
 * A double is turned into a whole number times a power of two, and big-integer multiplication then
 * gives all its decimal digits with no rounding. The caller rounds those digits by one of two
 * rules and has them laid out as text. The digits and the point travel together: the point counts
 * from the front, so trailing zeros can go without moving it, and only a carry past the first
 * digit raises it.
 */
#include "console/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace console {
namespace {

// An unsigned integer of any size, base 10^9, lowest limb first.
class BigNatural {
  public:
    explicit BigNatural(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // A limb times a 32-bit factor plus the carry stays below 2^64. The last carry can exceed
    // 10^9, so it may need two new limbs.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::string digits() const {
        std::string text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            // Lower limbs need their leading zeros: 1000000005 is held as 5 and 1, and reads "1"
            // then "000000005".
            text.append(9 - part.size(), '0');
            text += part;
        }
        return text;
    }

  private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

void dropTrailingZeros(Decimal& decimal) {
    const auto last = decimal.digits.find_last_not_of('0');
    decimal.digits.erase(last == std::string::npos ? 0 : last + 1);
}

// Cuts the digits to `count` and adds one unit in the last place kept when `up`.
void cutDigits(Decimal& decimal, std::size_t count, bool up) {
    decimal.digits.resize(count);
    if (up) {
        std::size_t i = count;
        while (i > 0 && decimal.digits[i - 1] == '9') {
            decimal.digits[--i] = '0';
        }
        // All the kept digits were nines: "996" cut to two digits and rounded up becomes "00",
        // then "1" with the point one higher.
        if (i == 0) {
            decimal.digits.assign(1, '1');
            ++decimal.point;
        } else {
            ++decimal.digits[i - 1];
        }
    }
    dropTrailingZeros(decimal);
}

}  // namespace

// The binary value m x 2^e has a finite expansion: m x 2^e, or m x 5^-e / 10^-e.
Decimal exactDecimal(double magnitude) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // The fraction lies in [0.5, 1) and a double has 53 significant bits, so this is a whole
    // number, and not zero for a positive value, which lets the loop below end.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }
    BigNatural number(mantissa);
    // 5^13 and 2^30 are the largest powers that fit a 32-bit factor.
    const int chunk = exponent > 0 ? 30 : 13;
    const std::uint32_t chunkFactor = exponent > 0 ? 1u << 30 : 1220703125u;
    int remaining = std::abs(exponent);
    for (; remaining >= chunk; remaining -= chunk) {
        number.multiply(chunkFactor);
    }
    for (; remaining > 0; --remaining) {
        number.multiply(exponent > 0 ? 2 : 5);
    }
    Decimal decimal{number.digits(), 0};
    // Set before zeros are dropped, as it needs the full length. For 0.375 = 3 x 2^-3, 3 x 5^3
    // gives "375" and the point is 3 - 3 = 0.
    decimal.point = static_cast<int>(decimal.digits.size()) + (exponent < 0 ? exponent : 0);
    dropTrailingZeros(decimal);
    return decimal;
}

// Halves away from zero: the digits are exact, so the first dropped digit alone decides.
void roundHalfAway(Decimal& decimal, std::size_t count) {
    if (decimal.digits.size() > count) {
        cutDigits(decimal, count, decimal.digits[count] >= '5');
    }
}

void roundToNearest(Decimal& decimal, std::size_t count) {
    if (decimal.digits.size() <= count) {
        return;
    }
    const char first = decimal.digits[count];
    // To two digits, "125" is a tie and stays "12", "135" goes to "14", and "1251" lies above the
    // half and gives "13". The count must be at least 1, as the digit before the cut is read.
    const bool exactHalf =
        first == '5' && decimal.digits.find_first_not_of('0', count + 1) == std::string::npos;
    const bool odd = (decimal.digits[count - 1] - '0') % 2 == 1;
    cutDigits(decimal, count, first > '5' || (first == '5' && (!exactHalf || odd)));
}

std::string placeDigits(const Decimal& decimal, int width) {
    const std::string& digits = decimal.digits;
    const int s = static_cast<int>(digits.size());
    const int p = decimal.point;
    // The exponent is p - 1 because one digit stands before the point: with width 7, "15" and
    // point 9 give "1.5E+8".
    const auto exponentForm = [&] {
        std::string text(1, digits[0]);
        if (s > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += p - 1 >= 0 ? "E+" : "E-";
        text += std::to_string(p - 1 >= 0 ? p - 1 : 1 - p);
        return text;
    };
    if (p > width) {
        return exponentForm();
    }
    if (p >= s) {
        return digits + std::string(static_cast<std::size_t>(p - s), '0');
    }
    // s - p is the number of decimal places: "15" with point -1 needs three and gives ".015", with
    // no zero before the point.
    if (s - p > width) {
        return exponentForm();
    }
    if (p > 0) {
        std::string text = digits;
        text.insert(static_cast<std::size_t>(p), 1, '.');
        return text;
    }
    std::string text(1, '.');
    text.append(static_cast<std::size_t>(-p), '0');
    text += digits;
    return text;
}

}  // namespace console
