/*
 * Checks the conversion between code page 437 bytes and Unicode text in both directions, including
 * input that has no counterpart and must give no value.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, FinnishLettersBothWays) {
    const std::string cp437 = "\x84\x8e\x94\x99\x86\x8f";  // äÄöÖåÅ
    EXPECT_EQ(platform::cp437ToUtf8(cp437), "äÄöÖåÅ");
    EXPECT_EQ(platform::utf8ToCp437("äÄöÖåÅ"), cp437);
}

TEST(Cp437, ControlCodesStayOnTheTerminal) {
    EXPECT_EQ(platform::cp437ToUtf8("a\nb\r\t"), "a\nb\r\t");
}

TEST(Cp437, EveryCodeRoundTripsThroughItsCharacter) {
    // Starts at 1, so code 0 is not covered. A round trip also proves that no two of these codes
    // share a character.
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const char32_t character = platform::cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(platform::unicodeToCp437(character), code);
    }
}

TEST(Cp437, RejectsWhatItCannotCarry) {
    EXPECT_EQ(platform::utf8ToCp437("€"), std::nullopt);         // not in the code page
    EXPECT_EQ(platform::utf8ToCp437("\xc3"), std::nullopt);      // cut short
    EXPECT_EQ(platform::utf8ToCp437("\xc0\xaf"), std::nullopt);  // overlong
}

}  // namespace
