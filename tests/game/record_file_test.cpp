/*
 * Exercises the record kept in paino.enk: a weight, a holder's name and a check number computed
 * from the weight and the length of the name. The first tests call recordCheckValue by itself, the
 * next ones load, verify and save through a fixture's game, and the last ones judge a program run
 * by its exit status, terminal text, screen and files. loadRecord has to come before verifyRecord,
 * because the verdict concerns the values that the load put into the game's variables.
 */
#include "game/record_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "game/stops.h"
#include "game_fixture.h"
#include "support/run_time_errors.h"

namespace game::testing {
namespace {

using console::testing::rowText;
using namespace std::chrono_literals;

// The check number must survive a trip through float, which holds whole numbers exactly up to 2^24
// = 16777216. The largest product tried, 2000 kg with a 255-character name, stays just below that.
TEST(RecordCheckValueTest, StaysBelowTwoToThe24AndExactInSinglePrecision) {
    const std::string longestName(255, 'x');
    const double largest = recordCheckValue(2000, longestName);
    EXPECT_EQ(largest, 16021924);  // 2000 x 255 x 31337 / 997.5, rounded down
    EXPECT_LT(largest, 1 << 24);
    for (float kg = 50; kg <= 2000; kg += 10) {
        const double check = recordCheckValue(kg, longestName);
        ASSERT_EQ(static_cast<double>(static_cast<float>(check)), check) << kg;
    }
}

// Matti and Zided are both five long, so both give 100 x 5 x 31337 / 997.5 = 15707.77, rounded
// down to 15707. The name with two \x84 bytes counts as 17 characters, one byte a letter, which
// gives 85450 at 160 kg.
TEST(RecordCheckValueTest, DependsOnWeightAndNameLength) {
    EXPECT_EQ(recordCheckValue(100, "Matti"), 15707);
    EXPECT_EQ(recordCheckValue(100, "Zided"), 15707);
    EXPECT_EQ(recordCheckValue(110, "Matti"), 17278);
    EXPECT_EQ(recordCheckValue(160, "Matti Meik\x84l\x84inen"), 85450);
    EXPECT_EQ(recordCheckValue(1234, ""), 0);
    EXPECT_EQ(recordCheckValue(0, "Matti"), 0);
    EXPECT_EQ(recordCheckValue(-100, "Matti"), -15708);  // rounded toward minus infinity
}

class RecordFileTest : public GameTest {};

// The failing cases change one item and leave the others: 110 kg with five letters needs 17278,
// and 100 kg with six letters needs 18849, so 15707 fits neither.
TEST_F(RecordFileTest, LoadAndCheck) {
    struct Case {
        const char* file;
        bool passes;
    };
    const Case cases[] = {
        {"100,\"Matti\",15707\r\n", true},
        {"100,\"Matti\",15707.0\r\n", true},  // the same value in other written forms
        {"100,\"Matti\",1.5707E+4", true},
        {"100,\"Zided\",15707\r\n", true},  // a name of the same length
        {"\r\n\r\n\r\n", true},             // 0, "" and 0
        {"110,\"Matti\",15707\r\n", false},
        {"100,\"Mattia\",15707\r\n", false},
        {"100,\"Matti\",15708\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchDirectory::write("paino.enk", c.file);
        loadRecord(game);
        EXPECT_EQ(verifyRecord(game), c.passes);
    }
    ScratchDirectory::write("paino.enk", kDefaultRecord);
    loadRecord(game);
    EXPECT_EQ(v.recordKg, 100);
    EXPECT_EQ(v.recordHolder, "Matti");
    EXPECT_EQ(v.recordCheck, 15707);
}

// A file that ends before the third item gives error 62, whether it is empty or one item short.
// 1E39 is beyond the largest single, about 3.4E38, so it gives error 6.
TEST_F(RecordFileTest, LoadFailuresStopWithTheirErrorAndStatement) {
    struct Case {
        std::optional<std::string> file;  // none: no record file
        int errorNumber;
        int statement;
    };
    const Case cases[] = {
        {std::nullopt, 53, RecordOpenForInput},
        {"", 62, RecordRead},
        {"100,\"Matti\"\r\n", 62, RecordRead},
        {"1E39,\"Matti\",0\r\n", 6, RecordRead},  // held by the first item, raised after the third
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.value_or("(none)"));
        // The case before may have left its file behind, and the case without contents must find
        // none.
        std::filesystem::remove("paino.enk");
        if (c.file) {
            ScratchDirectory::write("paino.enk", *c.file);
        }
        EXPECT_EQ(testing_support::errorOf([&] { loadRecord(game); }), c.errorNumber);
        EXPECT_EQ(console.program.statement(), c.statement);
        // Drops whatever file the stopped load still had open, so that the next case starts
        // afresh.
        console.files.abandonAllFiles();
    }
}

TEST_F(RecordFileTest, SaveWritesExactlyOneRecordLine) {
    // The old contents are longer than the new record, so leftover lines would show if the save
    // did not replace the whole file.
    ScratchDirectory::write("paino.enk", "100,\"Matti\",15707\r\nmore\r\nlines\r\n");
    v.weightKg = 160;
    v.playerName = "Matti Meik\x84l\x84inen";
    saveRecord(game);
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "160,\"Matti Meik\x84l\x84inen\",85450\r\n");
    EXPECT_EQ(v.recordKg, 160);
    EXPECT_EQ(v.recordHolder, v.playerName);
    EXPECT_EQ(v.recordCheck, 85450);
}

// A double quote inside the quoted name would end it early on reading, so the file gets
// apostrophes instead. One character replaces one, the length stays 5, and 17278 is right for both
// forms.
TEST_F(RecordFileTest, NameWithDoubleQuotesReadsBackAndPassesItsCheck) {
    v.weightKg = 110;
    v.playerName = "M\"at\"";
    saveRecord(game);
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "110,\"M'at'\",17278\r\n");
    EXPECT_EQ(v.playerName, "M\"at\"");  // the player keeps the name as typed

    Game next(console);  // the next start
    loadRecord(next);
    EXPECT_TRUE(verifyRecord(next));
    EXPECT_EQ(next.variables.recordHolder, "M'at'");
}

class RecordRunTest : public ProgramRunTest {};

// The number is printed with a space in front, in the place of a minus sign, and another behind
// it.
TEST_F(RecordRunTest, StartPrintsTheCheckNumberOnTheTerminal) {
    typeAt(1s, "q");
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(pc.terminalOutput(), " 15707 \n");
}

TEST_F(RecordRunTest, MissingRecordFileStopsBeforeAnyScreen) {
    std::filesystem::remove("paino.enk");
    typeAt(1s, "x");
    EXPECT_EQ(runGame(), 1);
    EXPECT_EQ(pc.terminalOutput(), "\nError 53 at pgm-ctr: 600\n");
    EXPECT_FALSE(pc.hasPicture());
}

// Only saveRecord runs here, so the arranged failure meets the save's own write. The file must
// then still hold the default record, neither emptied nor half written.
TEST_F(RecordRunTest, FailedSaveKeepsTheOldRecord) {
    pc.failNext(platform::FileRequest::Write, platform::FileFailure::DiskFull);
    const int status = runOnConsole([](console::Console& console) {
        Game game(console);
        game.variables.weightKg = 160;
        game.variables.playerName = "Zed";
        saveRecord(game);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(pc.terminalOutput(), "\nError 61 at pgm-ctr: 607\n");
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), kDefaultRecord);
}

// At 2000 kg a five-letter name needs 314155, so the stored 15707 fails the check.
TEST_F(RecordRunTest, TamperStopShowsItsMessageAndEndsOnAKey) {
    const std::string message = "Olet muuttanut enn\x84tyksi\x84!!! TSOT TSOT!!!";
    ScratchDirectory::write("paino.enk", "2000,\"Matti\",15707\r\n");
    for (bool keyPressed : {true, false}) {
        SCOPED_TRACE(keyPressed ? "a key" : "the run ends");
        SimulatedPc machine(quietOptions(), *files);
        std::optional<platform::DisplayMemory> shown;
        // Copies the screen at 0.5 s, ahead of the key at 1 s, because it is examined only after
        // the run has ended.
        machine.scheduleAction(500ms, [&] { shown = *machine.display(); });
        if (keyPressed) {
            machine.queueKey(1s, key('x'));
        }
        EXPECT_EQ(console::runProgram(machine, game::run), 1);
        EXPECT_EQ(machine.terminalOutput(), message + "\n");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->mode, platform::VideoMode::Text);
        EXPECT_EQ(shown->textColumns, 80);
        EXPECT_EQ(rowText(*shown, 1), message);
        EXPECT_EQ(rowText(*shown, 2), "");
        // With a key queued the run lasts until that key at 1 s; without one it must end sooner
        // instead of waiting on.
        EXPECT_EQ(machine.elapsed() >= 1s, keyPressed);
    }
}

}  // namespace
}  // namespace game::testing
