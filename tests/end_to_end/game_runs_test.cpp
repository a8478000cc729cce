/*
 * Runs the built game as a separate process and checks it from outside: exit status, terminal
 * text, screenshots and the record file's bytes. The fixture puts the default record into a
 * scratch directory; runHeadless() writes the key script beside it and starts the game there, and
 * textRow() reads the pictures back. A screenshot has to be timed after the keys whose effect it
 * shows and before the key that leaves that screen. Terminal text is UTF-8, while screen and
 * record file hold one byte per letter: ä is \xc3\xa4 in the first, \x84 in the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "headless_run.h"
#include "support/default_record.h"

namespace end_to_end {
namespace {

using testing_support::kDefaultRecord;

class GameRunTest : public ::testing::Test {
  protected:
    // The member directory is built before this body runs, so the record lands there; a test may
    // replace or remove it before its run.
    GameRunTest() { ScratchDirectory::write("paino.enk", kDefaultRecord); }

    static platform::IndexedImage screenshot(const std::string& path) {
        std::optional<platform::IndexedImage> image = platform::png::readPng(path);
        // A missing picture fails the test without ending it: the caller gets a default image and
        // goes on to its other checks.
        EXPECT_TRUE(image) << path;
        return image.value_or(platform::IndexedImage{});
    }

    ScratchDirectory directory;
};

// Alternating pushes, typed ahead of the steps that read them one by one.
std::string pushes(int count) {
    std::string keys;
    // Even positions give 'k', odd ones 'j': pushes(3) is "kjk".
    for (int i = 0; i < count; ++i) {
        keys += i % 2 == 0 ? 'k' : 'j';
    }
    return keys;
}

TEST_F(GameRunTest, TitleScreenAndQuit) {
    const RunOutcome run = runHeadless("0.5 screenshot title.png\n1 key q\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.terminal, " 15707 \n");  // the check number, on the starting screen
    expectGolden("title.png", "title.png");
}

// One weight to set and the play screen expected for it. A key moves the weight by 10 kg: five '-'
// take 100 to 50, 190 '+' take it to 2000.
struct PlayCase {
    const char* name;
    const char* golden;
    std::string keys;  // from 100 kg
    const char* weightLine;
};

void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.name;
}

// GameRunTest is already a ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PlayScreenRunTest : public GameRunTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayScreenRunTest, StatusLinesAndRestingFigure) {
    const PlayCase& c = GetParam();
    // The keys are typed on the play screen, which x opens. At the end the first q goes back to
    // the title screen and the second ends the program.
    const RunOutcome run = runHeadless("1 key x\n1.1 type " + c.keys +
                                       "\n3 screenshot play.png\n4 key q\n4.1 key q\n");
    EXPECT_EQ(run.status, 0);
    const platform::IndexedImage play = screenshot("play.png");
    // Only trailing blanks are dropped, so the gap inside the line counts: ME starts in column 20
    // after "PAINO: 50 KG" and 7 blanks as after "PAINO: 2000 KG" and 5.
    EXPECT_EQ(textRow(play, 18), c.weightLine);
    EXPECT_EQ(textRow(play, 19), "                   Matti");
    EXPECT_EQ(textRow(play, 20), "Matti");
    EXPECT_EQ(textRow(play, 22), "<V>aihda nimi");
    expectGolden("play.png", c.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Weights, PlayScreenRunTest,
    ::testing::Values(PlayCase{"kg50", "play_50.png", "-----", "PAINO: 50 KG       ME: 100 KG"},
                      PlayCase{"kg120", "play_120.png", "++", "PAINO: 120 KG      ME: 100 KG"},
                      PlayCase{"kg2000", "play_2000.png", std::string(190, '+'),
                               "PAINO: 2000 KG     ME: 100 KG"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameRunTest, NewRecordIsAnnouncedSavedAndShown) {
    const RunOutcome run = runHeadless(
        "1 key x\n"
        "1.1 key +\n"
        "1.2 key v\n"
        "1.3 type Pekka Meikäläinen\n"
        "1.4 key enter\n"
        "2 key k\n"
        "2.1 type " +
        pushes(40) +
        "\n"
        "5 screenshot result.png\n"
        "6 key space\n"
        "7 screenshot play.png\n"
        "8 key q\n"
        "8.1 key q\n");
    EXPECT_EQ(run.status, 0);
    const platform::IndexedImage result = screenshot("result.png");
    EXPECT_EQ(textRow(result, 1), "ONNISTUIT!!!");
    EXPECT_EQ(textRow(result, 3), "UUSI MAAILMAN ENN\x8eTYS!");
    // The name was typed as UTF-8 and is saved with one byte per letter. A \x escape takes in all
    // hex digits that follow; it ends here because l and i are none, but before an a or e the
    // literal would have to be split.
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "110,\"Pekka Meik\x84l\x84inen\",58747\r\n");
    const platform::IndexedImage play = screenshot("play.png");
    EXPECT_EQ(textRow(play, 18), "PAINO: 110 KG      ME: 110 KG");
    EXPECT_EQ(textRow(play, 19), "                   Pekka Meik\x84l\x84inen");
}

TEST_F(GameRunTest, MissingRecordFileEndsWithTheErrorLineAndAHint) {
    std::filesystem::remove("paino.enk");
    const RunOutcome run = runHeadless("1 key x\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.terminal, "\nError 53 at pgm-ctr: 600\n");
    // One line more on standard error: where the file was looked for, and how to start afresh.
    const std::string record = (directory.path() / "paino.enk").string();
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check, full path included.
    EXPECT_EQ(run.errors.rfind("varstapunto: the record file " + record + " is missing; ", 0), 0u)
        << run.errors;
    EXPECT_NE(run.errors.find("copy the default record there: cp "), std::string::npos);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

// The record in records is playable, the one in the current directory would end the run with
// status 1. Status 0 therefore shows which was read, and the two reads after it which was written.
TEST_F(GameRunTest, DirPlaysWithTheRecordThere) {
    std::filesystem::create_directory("records");
    ScratchDirectory::write("records/paino.enk", kDefaultRecord);
    ScratchDirectory::write("paino.enk", "2000,\"Matti\",15707\r\n");  // would be a tamper stop
    const RunOutcome run = runHeadless("1 key x\n1.1 key +\n2 key k\n2.1 type " + pushes(40) +
                                           "\n5 key space\n6 key q\n6.1 key q\n",
                                       {"--dir", "records"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.terminal, " 15707 \n");
    EXPECT_EQ(ScratchDirectory::read("records/paino.enk"), "110,\"Matti\",17278\r\n");
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "2000,\"Matti\",15707\r\n");

    // The edited file still lies in the current directory, but the game must report the record as
    // missing and not fall back on it.
    std::filesystem::remove("records/paino.enk");
    const RunOutcome missing = runHeadless("1 key x\n", {"--dir", "records"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.terminal, "\nError 53 at pgm-ctr: 600\n");
    EXPECT_NE(
        missing.errors.find((directory.path() / "records" / "paino.enk").string() + " is missing"),
        std::string::npos)
        << missing.errors;
}

TEST_F(GameRunTest, ARecordLinePlaysOnItsRecordInMemoryAndWritesNoRecordFile) {
    // A lift of 115 kg beats the line's record (105 kg by "ÃrrÃ¤", check 13194) and
    // is saved, in memory only: the record file on disk, or its absence, stays as it was.
    const std::string lift =
        "clock 12:00:00\nrecord 105,\"\xc3\x84rr\xc3\xa4\",13194\n"
        "1 key x\n1.1 key +\n2 key k\n2.1 type " +
        pushes(40) +
        "\n5 screenshot result.png\n6 key space\n7 screenshot play.png\n"
        "8 key q\n8.1 key q\n";
    // The pass with the file has to come first: the other removes it and nothing puts it back.
    for (const bool recordOnDisk : {true, false}) {
        SCOPED_TRACE(recordOnDisk);
        if (!recordOnDisk) {
            std::filesystem::remove("paino.enk");
        }
        for (const char* shot : {"result.png", "play.png"}) {
            std::filesystem::remove(shot);  // a screenshot never replaces a file
        }
        const RunOutcome run = runHeadless(lift);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.terminal, " 13194 \n");
        EXPECT_EQ(textRow(screenshot("result.png"), 3), "UUSI MAAILMAN ENN\x8eTYS!");
        // One '+' from the line's 105 kg: the weight starts from the record in force, not from a
        // fixed 100.
        EXPECT_EQ(textRow(screenshot("play.png"), 18), "PAINO: 115 KG      ME: 115 KG");
        EXPECT_EQ(std::filesystem::exists("paino.enk"), recordOnDisk);
        if (recordOnDisk) {
            EXPECT_EQ(ScratchDirectory::read("paino.enk"), kDefaultRecord);
        }
    }
    // A record line's record is checked as a record file is.
    const RunOutcome tampered = runHeadless("record 2000,\"Matti\",15707\n1 key x\n");
    // The loop's last pass removed the record file, so this verdict can only come from the record
    // line.
    EXPECT_EQ(tampered.status, 1);
    EXPECT_NE(tampered.terminal.find("Olet muuttanut enn\xc3\xa4tyksi\xc3\xa4!!!"),
              std::string::npos)
        << tampered.terminal;
    EXPECT_EQ(tampered.errors, "");
}

// 15707 is the check number for Matti's 100 kg, so it no longer agrees with a weight edited to
// 2000.
TEST_F(GameRunTest, HandEditedRecordEndsInTheTamperStop) {
    ScratchDirectory::write("paino.enk", "2000,\"Matti\",15707\r\n");
    const RunOutcome run = runHeadless("1 screenshot tamper.png\n2 key x\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.terminal, "Olet muuttanut enn\u00e4tyksi\u00e4!!! TSOT TSOT!!!\n");
    EXPECT_EQ(textRow(screenshot("tamper.png"), 1),
              "Olet muuttanut enn\x84tyksi\x84!!! TSOT TSOT!!!");
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "2000,\"Matti\",15707\r\n");
}

TEST_F(GameRunTest, SlowMachineEndsInTheTooSlowStop) {
    // Every console operation takes longer than a clock tick.
    const RunOutcome run = runHeadless(
        "0.1 key x\n0.2 key k\n30 screenshot slow.png\n31 key space\n", {"--op-time", "60000"});
    // This stop ends with status 0, unlike the tamper stop and the missing record, which give 1.
    EXPECT_EQ(run.status, 0);
    const platform::IndexedImage slow = screenshot("slow.png");
    EXPECT_EQ(textRow(slow, 1), "Koneesi on liian hidas! SORI!!!");
    EXPECT_EQ(textRow(slow, 23), "Koneesi on liian hidas! SORI!!!");
}

}  // namespace
}  // namespace end_to_end
