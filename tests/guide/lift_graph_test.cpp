/*
 * Checks how the files of lift graphs are named and how a key script's text yields one SVG for
 * each lift, or an error string in place of the list.
 */
#include "guide/lift_graph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

namespace {

TEST(LiftGraph, TheFilesOfTheLaterLiftsAreNumberedBesideTheFirst) {
    struct Case {
        const char* first;
        int number;
        const char* name;
    };
    // The number goes before the extension of the last path part, so the dot in "b.c" is passed
    // over; a name with no extension gets it at the end.
    const Case cases[] = {
        {"lift.svg", 1, "lift.svg"},
        {"lift.svg", 2, "lift-2.svg"},
        {"a/b.c/lift.svg", 12, "a/b.c/lift-12.svg"},
        {"graph", 3, "graph-3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guide::graphFileName(c.first, c.number), c.name) << c.first << " " << c.number;
    }
}

// For the record server: the graphs of a key script's lifts from its text alone.
TEST(LiftGraph, AKeyScriptsTextGivesTheGraphOfEachLift) {
    std::ifstream in(std::filesystem::path(TEST_DATA_DIR) / "sessions" / "won-then-lost.keys");
    const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto graphs = guide::liftGraphsOfScript(script, std::nullopt);
    // A script that is refused gives the string alternative, on which the std::get below would
    // throw, so the test stops here.
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(graphs));
    const auto& svgs = std::get<std::vector<std::string>>(graphs);
    ASSERT_EQ(svgs.size(), 2u);
    EXPECT_NE(svgs[0].find("<title>Lift of 100 kg: won after"), std::string::npos);
    EXPECT_NE(svgs[1].find("<title>Lift of 100 kg: lost after"), std::string::npos);
    EXPECT_NE(svgs[0].find("needed: 10.4 a second"), std::string::npos);

    EXPECT_EQ(std::get<std::string>(guide::liftGraphsOfScript("1 key x\n0 key y\n", std::nullopt))
                  .substr(0, 7),
              "line 2:");
    // No record: the game stops at start, and there is no lift.
    EXPECT_TRUE(
        std::get<std::vector<std::string>>(guide::liftGraphsOfScript("1 key x\n", std::nullopt))
            .empty());
}

}  // namespace
