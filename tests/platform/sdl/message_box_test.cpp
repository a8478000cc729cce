/*
 * Checks how text is wrapped to a number of columns for a message box, with line breaks already in
 * the text kept.
 */
#include "platform/sdl/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageBox, LongLinesBreakAtSpacesAndLongWordsStayWhole) {
    const struct {
        std::string text;
        // With 16 columns, "the record file" takes 15, so "is" moves to the next line and its
        // space is dropped.
        std::size_t columns;
        std::string wrapped;
    } cases[] = {
        {"short line\n\nand another", 20, "short line\n\nand another"},
        {"the record file is missing; start again", 16,
         "the record file\nis missing;\nstart again"},
        {"cp /a/very/long/path/paino.enk /b/", 10, "cp\n/a/very/long/path/paino.enk\n/b/"},
        {"ennätys ennätys", 8, "ennätys\nennätys"},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::sdl::wrappedForMessageBox(c.text, c.columns), c.wrapped) << c.text;
    }
}

}  // namespace
