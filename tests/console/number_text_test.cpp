/*
 * Checks the conversions between floats and decimal text in both directions. Tables of exact cases
 * pin down the spaced screen form, the tighter file form and the values read from items, cut-off
 * and malformed ones included. The last two tests join the directions: a float becomes text, is
 * parsed as a long double and narrowed back, and must compare equal to where it began.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "console/number_parsing.h"
#include "support/run_time_errors.h"

namespace {

using console::fileNumberText;
using console::numberText;
using console::parseNumberItem;
using testing_support::errorOf;

struct NumberCase {
    float value;
    const char* text;
};

TEST(NumberText, ScreenFormWithSevenDigits) {
    // Seven significant digits, with a blank or minus in front and a blank behind. Up to seven
    // places after the point stay plain; 1.5e-7 would need .00000015, eight places, so it takes an
    // exponent.
    const NumberCase cases[] = {
        {120, " 120 "},
        {50, " 50 "},
        {2000, " 2000 "},
        {12.5f, " 12.5 "},
        {0.05f, " .05 "},
        {0.5f, " .5 "},
        {0.1f, " .1 "},
        {-3, "-3 "},
        {0, " 0 "},
        {-0.0f, " 0 "},
        {1.5e8f, " 1.5E+8 "},
        {1e8f, " 1E+8 "},
        {1.5e7f, " 1.5E+7 "},
        {12345678, " 1.234568E+7 "},
        {1234567, " 1234567 "},
        {9999999, " 9999999 "},
        {1234568.5f, " 1234569 "},  // an exact half rounds away from zero
        {-1234568.5f, "-1234569 "},
        {1.0000005f, " 1 "},    // stored below the half: 1.00000047...
        {1e-8f, " 1E-8 "},      // 9.99999994e-9: the carry moves the point
        {1e-7f, " .0000001 "},  // seven places after the point still fit
        {1.5e-7f, " 1.5E-7 "},
        {0.99999994f, " .9999999 "},
        {999999.94f, " 999999.9 "},
        {std::numeric_limits<float>::max(), " 3.402823E+38 "},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value), c.text);
    }
}

TEST(NumberText, FileFormWithFifteenDigits) {
    // Fifteen digits and no blanks around them. 1e15f is stored as 999999986991104, exactly
    // fifteen digits, so it stays plain, while 1e16f needs seventeen and takes an exponent.
    const NumberCase cases[] = {
        {150, "150"},
        {2000, "2000"},
        {0, "0"},
        {-3, "-3"},
        {12.5f, "12.5"},
        {0.5f, ".5"},
        {12345678, "12345678"},
        {0.1f, ".100000001490116"},  // the exact binary value, to 15 digits
        {-0.1f, "-.100000001490116"},
        {0.05f, "5.00000007450581E-2"},  // sixteen places after the point: exponent form
        {1e15f, "999999986991104"},
        {1e16f, "1.00000002725642E+16"},
        {std::numeric_limits<float>::max(), "3.40282346638529E+38"},
        // 10015873629876649984: 18 digits round up to ...766500, which then rounds up again.
        {10015873629876649984.0f, "1.00158736298767E+19"},
        {std::numeric_limits<float>::denorm_min(), "1.40129846432482E-45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fileNumberText(c.value), c.text);
    }
}

TEST(NumberText, NoTextForInfinityOrNotANumber) {
    for (const float value :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(errorOf([&] { fileNumberText(value); }), 6);
        EXPECT_EQ(errorOf([&] { numberText(value); }), 6);
    }
}

struct ParseCase {
    const char* item;
    long double value;
};

TEST(NumberText, ReadsDecimalItems) {
    // Reading stops at the first character that cannot continue the number and keeps what came
    // before, so 1.2.3 gives 1.2. Without a usable digit the result is 0, not an error. Too large
    // a value becomes 2^127 with the item's sign.
    const ParseCase cases[] = {
        {"150", 150},
        {"-3", -3},
        {"+7", 7},
        {".5", 0.5L},
        {"-.5", -0.5L},
        {"12.5", 12.5L},
        {"000120", 120},
        {"1.5E+8", 1.5e8L},
        {"1.5e8", 1.5e8L},
        {"15D-1", 1.5L},
        {"15d1", 150},
        {"1E0000000005", 1e5L},
        {"1E", 1},
        {"1E+", 1},
        {"12abc", 12},
        {"1.2.3", 1.2L},
        {"1,5", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"E5", 0},
        {"\"150\"", 0},
        {"-0", 0},
        {"0.000", 0},
        // 18 significant digits; later ones are dropped, not rounded, but still count.
        {"1234567890123456789", 1234567890123456780.0L},
        {"12345678901234567899.9", 12345678901234567800.0L},
        {"0.0000000000000000000012345678901234567899", 1.23456789012345678e-21L},
        // The point's place decides: 9E4931 and .1E4932 are below 10^4932, 1E4932 is not.
        {"9E4931", 9e4931L},
        {"0.1E4932", 1e4931L},
        {"1E4932", 0x1p127L},
        {"-1E5000", -0x1p127L},
        {"1E99999", 0x1p127L},  // the exponent stops at 9999
        {"1E-4933", 1e-4933L},
        {"1E-4934", 0},
        {"1E-99999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // No tolerance here, so fractions in the table need the L suffix: a plain 1.2 would be
        // rounded to double first and differ from 1.2L.
        EXPECT_EQ(parseNumberItem(c.item), c.value);
    }
}

TEST(NumberText, ReadsSixteenBitIntegersInOtherBases) {
    // Values wrap to signed sixteen bits: &HFFFF is 65535 - 65536 = -1. The value is limited, not
    // the digit count, so &H0000FFFF is still -1 while &H10000 gives 0.
    const ParseCase cases[] = {
        {"&HFFFF", -1},     {"&hff", 255},      {"&H7FFF", 32767},
        {"&H8000", -32768}, {"&H0000FFFF", -1}, {"&H10000", 0},
        {"&H", 0},          {"&HFFZ", 255},     {"&O17", 15},
        {"&o17", 15},       {"&Q17", 15},       {"&q17", 15},
        {"&17", 15},        {"&177777", -1},    {"&200000", 0},
        {"&8", 0},          {"&B101", 5},       {"&b1111111111111111", -1},
        {"&B2", 0},         {"&X1", 0},         {"&", 0},
        {"-&H10", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(parseNumberItem(c.item), c.value);
    }
}

// A spread of floats over the whole range, both signs, subnormals included.
TEST(NumberText, FileTextReadsBackAsTheSameFloat) {
    // Starts at the smallest subnormal and stops below 0x7F800000, the pattern of infinity. The
    // step gives 214489 patterns, tried with both signs.
    for (std::uint64_t bits = 1; bits < 0x7F800000; bits += 9973) {
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const std::uint32_t pattern = static_cast<std::uint32_t>(bits) | sign;
            float value = 0;
            std::memcpy(&value, &pattern, sizeof value);
            const console::Text text = fileNumberText(value);
            // Nine significant digits identify a float, so fifteen survive the cast back. ASSERT
            // ends the test at the first mismatch instead of reporting thousands.
            ASSERT_EQ(static_cast<float>(parseNumberItem(text)), value) << text;
        }
    }
}

// Whole numbers up to seven digits and short fractions survive the screen form too.
TEST(NumberText, ScreenTextReadsBackForShortValues) {
    for (const float value :
         {1.0f, 50.0f, 2000.0f, 9999999.0f, 0.25f, -12.5f, 0.05f, 1e-20f, 3.25e30f, 0.0f}) {
        const console::Text text = numberText(value);
        // The leading blank of a non-negative number is cut off; the trailing one stays and merely
        // ends the item.
        EXPECT_EQ(static_cast<float>(parseNumberItem(text.substr(text[0] == ' ' ? 1 : 0))), value)
            << text;
    }
}

}  // namespace
