/*
 * Checks that text fed in pieces leaves the last non-blank line readable, without its trailing
 * spaces and line end.
 */
#include "platform/desktop/terminal_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::desktop::TerminalTail;

TEST(TerminalTail, TheLastLineWithAnythingInItIsKeptPastAnyAmountOfText) {
    TerminalTail tail;
    EXPECT_EQ(tail.lastLine(), "");
    tail.add(" 15707 \r\n");
    EXPECT_EQ(tail.lastLine(), " 15707");
    EXPECT_FALSE(tail.lineOpen());
    tail.add(std::string(10000, 'x') + "\nError 53 at pgm-ctr: 600");
    EXPECT_TRUE(tail.lineOpen());
    // The first line end closes the error line; the blank lines after it must not replace it.
    tail.add("\r\n\r\n  \n");
    EXPECT_EQ(tail.lastLine(), "Error 53 at pgm-ctr: 600");
}

}  // namespace
