/*
 * Checks the title and text that guide::endingMessage makes from the game's last line, an optional
 * hint and an optional reason why the window did not open. A table runs the calls without a
 * reason, and two calls after it add one. The parts of the text keep a fixed order, reason, last
 * line, explanation, hint, and a part that is absent leaves no blank lines behind.
 */
#include "guide/ending_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(EndingMessage, TheLineItsMeaningAndTheWayOn) {
    struct Case {
        std::string lastLine;
        std::optional<std::string> hint;
        std::string title;
        std::string text;
    };
    // The hint arrives as a terminal line: its "varstapunto: " is dropped and the next letter made
    // a capital, so "varstapunto: the record file" becomes "The record file". A line with no known
    // explanation, such as "something else", is the whole text and gets the plain title.
    const Case cases[] = {
        {"Error 53 at pgm-ctr: 600",
         "varstapunto: the record file /d/paino.enk is missing; start the game again: it puts "
         "the default record there",
         "VARSTAPUNTO: the game stopped with an error",
         "Error 53 at pgm-ctr: 600\n\nThe game stopped: the record file paino.enk was not found "
         "(error 53 at statement 600).\n\nThe record file /d/paino.enk is missing; start the "
         "game again: it puts the default record there"},
        {"Olet muuttanut ennätyksiä!!! TSOT TSOT!!!",
         "varstapunto: the record file /d/paino.enk was changed by hand; to start afresh, "
         "remove it: the next start puts the default record there",
         "VARSTAPUNTO: the record file was changed by hand",
         "Olet muuttanut ennätyksiä!!! TSOT TSOT!!!\n\nThe record file was changed by hand, so "
         "the game does not start.\n\nThe record file /d/paino.enk was changed by hand; to "
         "start afresh, remove it: the next start puts the default record there"},
        {"Error 61 at pgm-ctr: 611", std::nullopt, "VARSTAPUNTO: the game stopped with an error",
         "Error 61 at pgm-ctr: 611\n\nThe game stopped: the disk is full (error 61 at statement "
         "611)."},
        {"something else", std::nullopt, "VARSTAPUNTO: the game stopped", "something else"},
        {"", std::nullopt, "VARSTAPUNTO: the game stopped", ""},  // nothing to tell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine);
        const guide::EndingMessage message = guide::endingMessage(c.lastLine, c.hint);
        EXPECT_EQ(message.title, c.title);
        EXPECT_EQ(message.text, c.text);
    }
    // Why the window could not be opened comes first.
    EXPECT_EQ(
        guide::endingMessage("Error 51 at pgm-ctr: 100", std::nullopt, "cannot open the window")
            .text,
        "cannot open the window\nError 51 at pgm-ctr: 100\n\nThe game stopped: an internal "
        "error (error 51 at statement 100).");
    // With an empty last line the reason stands alone, without the newline that otherwise follows
    // it.
    EXPECT_EQ(guide::endingMessage("", std::nullopt, "cannot open the window").text,
              "cannot open the window");
}

}  // namespace
