/*
 * Tests a decimal number kept as written, so that comparing and rounding suffer no floating-point
 * error. Text goes in through read, which gives no value for a malformed number, and the other
 * tests query the result.
 */
#include "platform/plain_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using platform::PlainDecimal;

// At least one digit is needed, on either side of the point. Signs, exponents and spaces are
// refused, but length is no obstacle: 21 digits pass though they exceed 64 bits.
TEST(PlainDecimal, ReadsDigitsWithAtMostOnePoint) {
    for (const char* text :
         {"5", "0.25", ".5", "5.", "007", "0", "0.000", "123456789012345678901"}) {
        EXPECT_TRUE(PlainDecimal::read(text).has_value()) << text;
    }
    for (const char* text :
         {"", ".", "-1", "+1", "1e3", "1.2.3", " 1", "1 ", "inf", "nan", "0x1"}) {
        EXPECT_FALSE(PlainDecimal::read(text).has_value()) << text;
    }
}

TEST(PlainDecimal, ComparesTheWrittenValueExactly) {
    const struct {
        const char* text;
        std::int64_t units;
        // wholeAbove looks only at the digits before the point, above at the whole value:
        // 60.0000000000000000001 is above 60, yet its whole part is not.
        bool wholeAbove, above, zero;
    } cases[] = {
        {"60", 60, false, false, false},
        {"60.000", 60, false, false, false},
        {"60.0000000000000000001", 60, false, true, false},
        {"61", 60, true, true, false},
        {"0060", 60, false, false, false},
        {"99999999999999999999999", 60, true, true, false},
        {"000.000", 0, false, false, true},
        {".0001", 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = PlainDecimal::read(c.text);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->wholeAbove(c.units), c.wholeAbove);
        EXPECT_EQ(value->above(c.units), c.above);
        EXPECT_EQ(value->isZero(), c.zero);
    }
}

// One rule for every decimal that becomes nanoseconds: the nearest, a half up.
TEST(PlainDecimal, NanosecondsAreTheNearestAHalfUp) {
    // unitDigits is the power of ten from the written unit to nanoseconds, 3 for microseconds and
    // 9 for seconds. 0.0015 with 3 is 1.5 ns: 1 when cut off, 2 when rounded.
    const struct {
        const char* text;
        int unitDigits;
        std::int64_t whole, nearest;
    } cases[] = {
        {"2.5", 3, 2500, 2500},
        {"0.0015", 3, 1, 2},
        {"0.00149999", 3, 1, 1},
        {"0.0005", 3, 0, 1},
        {"1.0000000005", 9, 1'000'000'000, 1'000'000'001},
        {"1.0000000004999", 9, 1'000'000'000, 1'000'000'000},
        {"0.9999999995", 9, 999'999'999, 1'000'000'000},  // the half carries into the second
        {"31536000", 9, 31'536'000'000'000'000, 31'536'000'000'000'000},
        {"7", 0, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = PlainDecimal::read(c.text);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->wholeNanoseconds(c.unitDigits), c.whole);
        EXPECT_EQ(value->nearestNanoseconds(c.unitDigits), c.nearest);
    }
}

}  // namespace
