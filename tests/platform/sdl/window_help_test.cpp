/*
 * Checks the texts that tell the player of the window's keys: the title, the lines of the help box
 * and their wrapping. All three come from plain functions of their arguments, so the tests open no
 * window; the environment and the screen are built by hand.
 */
#include "platform/sdl/window_help.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/sdl/help_box.h"

namespace {

using Lines = std::vector<std::string>;

TEST(WindowHelp, TheTitleOffersHelpUnlessTheLocaleIsFinnish) {
    using Variables = std::map<std::string, std::string>;
    // A variable missing from the map is an unset one. The rows fix the order: LC_ALL goes before
    // LC_MESSAGES, and that before LANG.
    struct Case {
        Variables variables;
        bool finnish;
    };
    const Case cases[] = {
        {{}, false},
        {{{"LANG", "fi_FI.UTF-8"}}, true},
        {{{"LANG", "en_GB.UTF-8"}}, false},
        {{{"LANG", "fi_FI.UTF-8"}, {"LC_MESSAGES", "C"}}, false},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fi_FI"}}, true},
        {{{"LC_ALL", "fi"}, {"LC_MESSAGES", "de_DE"}}, true},
        {{{"LC_ALL", ""}, {"LANG", "fi_FI"}}, true},  // an empty one counts as unset
    };
    for (const Case& c : cases) {
        const bool finnish = platform::sdl::finnishLocale([&](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            // Null stands for unset. Otherwise the pointer leads into the case's own map, which
            // outlives the call.
            return found == c.variables.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(finnish, c.finnish) << testing::PrintToString(c.variables);
    }
    EXPECT_EQ(platform::sdl::windowTitle(false, ""), "VARSTAPUNTO (F1: help)");
    EXPECT_EQ(platform::sdl::windowTitle(true, ""), "VARSTAPUNTO");
    EXPECT_EQ(platform::sdl::windowTitle(true, "screenshot saved as a.png"),
              "VARSTAPUNTO - screenshot saved as a.png");
}

TEST(WindowHelp, TheBoxTellsTheSubtitleTheNoticeAndTheWindowsKeys) {
    platform::DisplayMemory tamper;
    tamper.mode = platform::VideoMode::Text;
    // Put on row 0 in code page 437, where 0x84 is ä. helpLines picks the subtitle from what the
    // screen holds.
    const std::string message = "Olet muuttanut enn\x84tyksi\x84!!! TSOT TSOT!!!";
    for (std::size_t i = 0; i < message.size(); ++i) {
        tamper.cell(0, static_cast<int>(i)).character = static_cast<std::uint8_t>(message[i]);
    }
    const Lines lines = platform::sdl::helpLines(tamper, "a notice");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "VARSTAPUNTO: help (F1 closes it)");
    EXPECT_EQ(lines[1], "The record file was changed by hand, so the game does not start.");
    EXPECT_EQ(lines[2], "Press any key to end.");
    EXPECT_EQ(lines[3], "a notice");
    EXPECT_EQ(lines[4], "Window: F1 help, Alt+Enter full screen, PrintScreen screenshot.");
    // An empty screen has no subtitle and an empty notice gives no line: 5 lines less 2 and 1
    // leave 2.
    EXPECT_EQ(platform::sdl::helpLines(platform::DisplayMemory{}, "").size(), 2u);
    // Once a controller has been used, its buttons follow the subtitle.
    const Lines withController = platform::sdl::helpLines(tamper, "a notice", true);
    ASSERT_EQ(withController.size(), 6u);
    EXPECT_EQ(withController[3], "Controller: Start ends.");
    EXPECT_EQ(withController[4], "a notice");
}

TEST(WindowHelp, LinesWrapAtSpacesIntoTheGamesCharacters) {
    struct Case {
        Lines lines;
        int columns;
        Lines wrapped;
    };
    // In 10 columns "Press J and" would take 11, so the line breaks after "J" and the space there
    // is dropped. "short two" would fit, yet separate lines are not joined, and an empty line
    // stays.
    const Case cases[] = {
        {{"Press J and K in turn"}, 10, {"Press J", "and K in", "turn"}},
        {{"short", "two"}, 10, {"short", "two"}},
        {{"abcdefghijkl"}, 5, {"abcde", "fghij", "kl"}},  // no space: cut where it must be
        {{"ennätys €"}, 20, {"enn\x84tys ?"}},            // code page 437, "?" for what it lacks
        {{""}, 10, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::sdl::wrapForHelpBox(c.lines, c.columns), c.wrapped)
            << testing::PrintToString(c.lines);
    }
}

}  // namespace
