/*
 * Reads a number from the start of an item and ignores what follows the part that fits, so "12abc"
 * gives 12. An "&" in front selects the 16-bit integer forms; other text is collected as up to 18
 * digits and a power of ten, which strtold combines. An empty item gives 0.
 */
#include "console/number_parsing.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace console {
namespace {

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
        // base stands for "no digit", so a letter beyond F and a digit too large for the base both
        // stop the loop; "&8" ends with no digits and gives 0.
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
    // Two's complement: &H7FFF gives 32767, &H8000 gives -32768 and &HFFFF gives 65535 - 65536 =
    // -1.
    return value >= 0x8000 ? value - 0x10000 : value;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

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
        // Digits before the point count even when they are no longer stored: 20 of them give point
        // 20 with 18 stored, and a scale of 2 restores the size.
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
            // The cap keeps a long run of exponent digits from overflowing.
            exponent = std::min(exponent * 10 + (item[i] - '0'), 9999L);
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    // The value is 0.significant times ten to the power p. "0.0125E3" gives "125", point -1 and p
    // 2, so scale is -1 and strtold reads "125e-1", which is 12.5.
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
