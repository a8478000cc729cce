#include "platform/typed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::KeyEvent;

TEST(TypedText, OneKeyOfCodePage437PerCharacterThatItHas) {
    const struct {
        const char* text;
        std::vector<KeyEvent> keys;
    } cases[] = {
        {"jJ+ \xC3\xA4\xC3\xB6\xC3\xA5\xE2\x82\xAC\xC3\x84!",  // jJ+ äöå€Ä!
         {{'j', 0},
          {'J', 0},
          {'+', 0},
          {' ', 0},
          {0x84, 0},
          {0x94, 0},
          {0x86, 0},
          {0x8E, 0},
          {'!', 0}}},
        {"M\xC3\xA4ki", {{'M', 0}, {0x84, 0}, {'k', 0}, {'i', 0}}},  // Mäki
        {"\xC3\xA9\xE2\x82\xAC!", {{0x82, 0}, {'!', 0}}},  // é€!: the euro sign is dropped alone
        // Control characters come from key presses, never from text.
        {"\r\t\x1b\x7f", {}},
        {"a\nb\x7F", {{'a', 0}, {'b', 0}}},
        // A symbol the code page shows for a low code is a character like any other.
        {"\xE2\x98\xBA", {{1, 0}}},  // ☺
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::translateText(c.text), c.keys);
    }
}

}  // namespace
