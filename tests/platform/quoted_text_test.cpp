/*
 * Checks that text from outside is made visible before it goes into a message: control bytes and
 * characters that reorder or break lines come out as escapes, while ordinary UTF-8 passes
 * unchanged. Quoting adds the marks and a length limit on top of the same escapes.
 */
#include "platform/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::escapedForMessage;
using platform::quotedForMessage;

TEST(QuotedText, EscapesWhatCouldMoveTheTerminalOrTurnTheMessageAround) {
    const struct {
        const char* what;
        std::string text;
        const char* shown;
    } cases[] = {
        {"plain UTF-8 stays", "M\xC3\xA4ki.keys", "M\xC3\xA4ki.keys"},
        {"control bytes", "a\x1B[2J\r\n\x07", "a\\x1B[2J\\x0D\\x0A\\x07"},
        {"DEL and C1 controls", "\x7F\xC2\x9B", "\\x7F\\xC2\\x9B"},
        {"bytes that are not UTF-8", "\xFF\xC3", "\\xFF\\xC3"},
        {"right-to-left override", "evil\xE2\x80\xAEgnp.keys", "evil\\u202Egnp.keys"},
        {"embeddings and pop", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
         "\\u202A\\u202B\\u202C\\u202D"},
        {"isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
         "\\u2066\\u2067\\u2068\\u2069"},
        {"marks", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\u200E\\u200F\\u061C"},
        {"line and paragraph separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "a\\u2028b\\u2029"},
        {"neighbours that show themselves", "\xE2\x80\x94\xE2\x81\xB0", "\xE2\x80\x94\xE2\x81\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(escapedForMessage(c.text), c.shown);
    }
}

TEST(QuotedText, QuotesAndCutsAfterTheGivenNumberOfCharacters) {
    EXPECT_EQ(quotedForMessage("abc"), "'abc'");
    // The limit counts characters of the input: "a", the override and "b" make 3, although the
    // override is shown as six. The total is in bytes, 1 + 3 + 5 = 9. The literal is split because
    // "bcdef" would otherwise be read as more hex digits.
    EXPECT_EQ(quotedForMessage("a\xE2\x80\xAE"
                               "bcdef",
                               3),
              "'a\\u202Eb'... (9 bytes)");
}

}  // namespace
