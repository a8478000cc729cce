#include "console/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/error_numbers.h"
#include "console/run_time_error.h"

namespace console {
namespace {

// A positive value as decimal digits: value = 0.d1 d2 ... ds x 10^point, no leading or
// trailing zeros.
struct Decimal {
    std::string digits;
    int point = 0;
};

// An unsigned integer of any size, base 10^9, lowest limb first.
class BigNatural {
  public:
    explicit BigNatural(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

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

// The exact decimal expansion of a positive finite double (every float converts exactly).
// The binary value m x 2^e has a finite expansion: m x 2^e, or m x 5^-e / 10^-e.
Decimal exactDecimal(double magnitude) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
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
    decimal.point = static_cast<int>(decimal.digits.size()) + (exponent < 0 ? exponent : 0);
    dropTrailingZeros(decimal);
    return decimal;
}

// Cuts the digits to `count` and adds one unit in the last place kept when `up`.
void cutDigits(Decimal& decimal, std::size_t count, bool up) {
    decimal.digits.resize(count);
    if (up) {
        std::size_t i = count;
        while (i > 0 && decimal.digits[i - 1] == '9') {
            decimal.digits[--i] = '0';
        }
        if (i == 0) {
            decimal.digits.assign(1, '1');
            ++decimal.point;
        } else {
            ++decimal.digits[i - 1];
        }
    }
    dropTrailingZeros(decimal);
}

// Halves away from zero: the digits are exact, so the first dropped digit alone decides.
void roundHalfAway(Decimal& decimal, std::size_t count) {
    if (decimal.digits.size() > count) {
        cutDigits(decimal, count, decimal.digits[count] >= '5');
    }
}

// To nearest, an exact half to an even last digit.
void roundToNearest(Decimal& decimal, std::size_t count) {
    if (decimal.digits.size() <= count) {
        return;
    }
    const char first = decimal.digits[count];
    const bool exactHalf =
        first == '5' && decimal.digits.find_first_not_of('0', count + 1) == std::string::npos;
    const bool odd = (decimal.digits[count - 1] - '0') % 2 == 1;
    cutDigits(decimal, count, first > '5' || (first == '5' && (!exactHalf || odd)));
}

// The digits with their point, or the exponent form when the point lies more than `width`
// places away from them.
std::string placeDigits(const Decimal& decimal, int width) {
    const std::string& digits = decimal.digits;
    const int s = static_cast<int>(digits.size());
    const int p = decimal.point;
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

// &H, &O, &Q, &B and &digit: a signed 16-bit integer; no digits or more than 16 bits give 0.
long double parseBasedInteger(const Text& item) {
    int base = 8;
    std::size_t i = 1;
    const char letter = item.size() > 1 ? item[1] : '\0';
    if (letter == 'H' || letter == 'h') {
        base = 16;
        ++i;
    } else if (letter == 'B' || letter == 'b') {
        base = 2;
        ++i;
    } else if (letter == 'O' || letter == 'o' || letter == 'Q' || letter == 'q') {
        ++i;
    } else if (letter < '0' || letter > '9') {
        return 0;
    }
    long value = 0;
    bool anyDigit = false;
    for (; i < item.size(); ++i) {
        const char c = item[i];
        int digit = base;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit >= base) {
            break;
        }
        anyDigit = true;
        value = value * base + digit;
        if (value > 0xFFFF) {
            return 0;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    return value >= 0x8000 ? value - 0x10000 : value;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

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
    roundToNearest(decimal, 18);
    roundHalfAway(decimal, 15);
    Text text = value < 0 ? "-" : "";
    text += placeDigits(decimal, 15);
    return text;
}

long double parseNumberItem(const Text& item) {
    if (!item.empty() && item[0] == '&') {
        return parseBasedInteger(item);
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
        negative = item[i] == '-';
        ++i;
    }
    // Up to 18 significant digits; `point` places the decimal point after the first of them.
    std::string significant;
    long point = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < item.size(); ++i) {
        const char c = item[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!isDigit(c)) {
            break;
        }
        anyDigit = true;
        if (significant.empty() && c == '0') {
            point -= seenPoint ? 1 : 0;
            continue;
        }
        point += seenPoint ? 0 : 1;
        if (significant.size() < 18) {
            significant += c;
        }
    }
    if (!anyDigit || significant.empty()) {
        return 0;
    }
    long exponent = 0;
    if (i < item.size() && (item[i] == 'E' || item[i] == 'e' || item[i] == 'D' || item[i] == 'd')) {
        ++i;
        bool negativeExponent = false;
        if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
            negativeExponent = item[i] == '-';
            ++i;
        }
        for (; i < item.size() && isDigit(item[i]); ++i) {
            exponent = std::min(exponent * 10 + (item[i] - '0'), 9999L);
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    const long p = point + exponent;
    if (p >= 4933) {
        return negative ? -0x1p127L : 0x1p127L;
    }
    if (p <= -4933) {
        return 0;
    }
    // The digits as an integer and a power of ten; strtold scales in extended precision.
    const long scale = p - static_cast<long>(significant.size());
    const std::string exact = significant + "e" + std::to_string(scale);
    const long double magnitude = std::strtold(exact.c_str(), nullptr);
    return negative ? -magnitude : magnitude;
}

}  // namespace console
