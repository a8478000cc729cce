/*
 * Checks the text a window shows about itself: its title, the lines of its help box and how they
 * wrap. The language decision takes a lookup function instead of reading the environment, so the
 * cases run the same under any locale of the machine.
 */
#include "platform/desktop/window_help.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(WindowHelp, TheTitleOffersHelpUnlessTheLocaleIsFinnish) {
    using Variables = std::map<std::string, std::string>;
    struct Case {
        Variables variables;
        bool finnish;
    };
    // The cases fix the precedence: LC_ALL, then LC_MESSAGES, then LANG. With LANG Finnish but
    // LC_MESSAGES "C" the answer is false, because the stronger variable decides alone.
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
        const bool finnish = platform::desktop::finnishLocale(
            [&](const std::string& name) -> std::optional<std::string> {
                const auto found = c.variables.find(name);
                if (found == c.variables.end()) {
                    // Unset is told apart from set but empty, which the LC_ALL "" case needs in
                    // order to reach the code under test as an empty string.
                    return std::nullopt;
                }
                return found->second;
            });
        EXPECT_EQ(finnish, c.finnish) << testing::PrintToString(c.variables);
    }
    EXPECT_EQ(platform::desktop::windowTitle(false, ""), "VARSTAPUNTO (F1: help)");
    EXPECT_EQ(platform::desktop::windowTitle(true, ""), "VARSTAPUNTO");
    EXPECT_EQ(platform::desktop::windowTitle(true, "screenshot saved as a.png"),
              "VARSTAPUNTO - screenshot saved as a.png");
}

TEST(WindowHelp, TheBoxTellsTheSubtitleTheNoticeAndTheWindowsKeys) {
    const Lines lines = platform::desktop::helpLines("first line\nsecond line", "a notice");
    const std::string windowKeys =
        "Window: F1 help, M meter, T English picture, Alt+Enter full screen, "
        "PrintScreen screenshot.";
    EXPECT_EQ(lines, (Lines{"VARSTAPUNTO: help (F1 closes it)", "first line", "second line",
                            "a notice", windowKeys}));
    // An empty subtitle and notice add no blank lines: the heading and the keys remain.
    EXPECT_EQ(platform::desktop::helpLines("", "").size(), 2u);
}

TEST(WindowHelp, LinesWrapAtSpacesIntoTheGamesCharacters) {
    struct Case {
        Lines lines;
        int columns;
        Lines wrapped;
    };
    // At 10 columns "Press J" takes 7, and " and" would make it 11, so the line breaks there and
    // the space is dropped. An empty line stays as a line of its own.
    const Case cases[] = {
        {{"Press J and K in turn"}, 10, {"Press J", "and K in", "turn"}},
        {{"short", "two"}, 10, {"short", "two"}},
        {{"abcdefghijkl"}, 5, {"abcde", "fghij", "kl"}},  // no space: cut where it must be
        {{"ennätys €"}, 20, {"enn\x84tys ?"}},            // code page 437, "?" for what it lacks
        {{""}, 10, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::desktop::wrapForHelpBox(c.lines, c.columns), c.wrapped)
            << testing::PrintToString(c.lines);
    }
}

}  // namespace
