/*
 * Checks the English help that goes with the game: screen memory gives a kind of screen and a
 * subtitle, and terminal output gives a subtitle of its own. The screens come from golden PNG
 * pictures copied into a DisplayMemory, or from whole runs of the game on a simulated PC, stopped
 * at a chosen moment. Many expected texts are put together from shared constants, so a new wording
 * in the guide has to be made there too. The last tests cover the capitals that a screen ignores
 * and the Guide object that hands these answers to a platform.
 */
#include "guide/subtitles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "guide/guide.h"
#include "platform/host.h"
#include "platform/png_file.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/default_record.h"
#include "support/quiet_pc.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using guide::Audience;
using guide::Screen;
using platform::DisplayMemory;
using platform::InputKind;
using platform::simulated_pc::Nanoseconds;
using platform::simulated_pc::SimulatedPc;
using testing_support::ScratchDirectory;

using testing_support::kDefaultRecord;
// Starts with a newline because it is added to a first line that tells how the lift ended;
// kPlayKeys follows playLine in the same way.
const std::string kGoOn = "\nPress Space to go on.";
const std::string kPlayKeys =
    "\n+ and - set the weight, V changes the name, J or K starts the lift, Q goes back to the "
    "title.";
const std::string kTitle =
    "Press J and K in turn, fast, to lift the weight; + and - set it on the play screen. OHJEET: "
    "instructions.\nQ quits; any other key goes on to the play screen.";
const std::string kWon = "You made it (ONNISTUIT): the lift is won.";
const std::string kLost = "The bar sank (EP\u00c4ONNISTUIT: you failed): the lift is lost.";
const std::string kNewRecord =
    "You made it: a new world record (UUSI MAAILMAN ENN\u00c4TYS), saved as the record.";
// The play screen's first line, of weight and record.
std::string playLine(const std::string& weight, const std::string& record,
                     const std::string& holder) {
    // The numbers come as text and go in unchanged: "120", "100" and "Matti" give "Weight 120 kg
    // (PAINO). World record (ME) 100 kg, held by Matti." with no newline at the end.
    return "Weight " + weight + " kg (PAINO). World record (ME) " + record + " kg, held by " +
           holder + ".";
}
const std::string kLift =
    "Lift! Press K and J in turn, as fast as you can, to push the bar up.\nAfter 5 seconds the "
    "bar grows heavier.";

// A golden screenshot of the graphics screen as the screen memory that showed it.
DisplayMemory goldenScreen(const std::string& name) {
    const auto image = platform::png::readPng(std::string(TEST_DATA_DIR) + "/" + name);
    DisplayMemory display;
    // An ASSERT needs a function that returns void, so an unreadable picture is only recorded as a
    // failure here. The if keeps the empty optional from being dereferenced, and the caller gets a
    // default DisplayMemory.
    EXPECT_TRUE(image) << name;
    if (image) {
        // The copy below takes its length from the image alone, so the picture has to hold exactly
        // as many pixels as the graphics memory.
        EXPECT_EQ(image->width * image->height, static_cast<int>(display.pixels.size()));
        display.mode = platform::VideoMode::Graphics;
        std::copy(image->pixels.begin(), image->pixels.end(), display.pixels.begin());
    }
    return display;
}

TEST(Subtitles, GoldenScreens) {
    struct Case {
        const char* golden;
        Screen screen;
        std::string subtitle;
    };
    // After a new record the play screen names the new weight as the record too:
    // sessions/new-record.png has 110 for both. Its holder is written in UTF-8 bytes, \xc3\xa4 for
    // each ä.
    const Case cases[] = {
        {"title.png", Screen::Title, kTitle},
        {"play_120.png", Screen::Play, playLine("120", "100", "Matti") + kPlayKeys},
        {"play_50.png", Screen::Play, playLine("50", "100", "Matti") + kPlayKeys},
        {"play_2000.png", Screen::Play, playLine("2000", "100", "Matti") + kPlayKeys},
        {"attempt_50_won.png", Screen::Won, kWon + kGoOn},
        {"attempt_50_lost.png", Screen::Lost, kLost + kGoOn},
        {"attempt_2000_lost.png", Screen::Lost, kLost + kGoOn},
        // The last pictures of the sessions kept with the tests.
        {"sessions/lost-lift.png", Screen::Lost, kLost + kGoOn},
        {"sessions/midnight.png", Screen::NewRecord, kNewRecord + kGoOn},
        {"sessions/new-record.png", Screen::Play,
         playLine("110", "110", "J\xc3\xa4\xc3\xa4karhu") + kPlayKeys},
        {"sessions/title-again.png", Screen::Title, kTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const DisplayMemory display = goldenScreen(c.golden);
        EXPECT_EQ(guide::screenShown(display), c.screen);
        EXPECT_EQ(guide::subtitleFor(display), c.subtitle);
    }
}

// The keys a screen names follow the input in use; a replay's viewer is told what the lifter
// does instead, and never what to press.
TEST(Subtitles, TheWordsOfTheInputInUseOrOfAReplay) {
    struct Case {
        const char* golden;
        // The input in use and, as a second value, whether a replay is being watched; rows that
        // give only the input are for a player.
        Audience audience;
        std::string subtitle;
    };
    const std::string play = playLine("120", "100", "Matti");
    const Case cases[] = {
        {"title.png",
         {InputKind::Click},
         "Press J and K in turn, fast, to lift the weight; + and - set it on the play screen. "
         "OHJEET: instructions.\nQ quits; any other key (or a click on "
         "the picture) goes on to the play screen."},
        {"title.png",
         {InputKind::Tap},
         "Press J and K in turn, fast, to lift the weight; + and - set it on the play screen. "
         "OHJEET: instructions.\nQ quits; any other button goes on to "
         "the play screen."},
        {"title.png",
         {InputKind::Controller},
         "Press J and K in turn, fast, to lift the weight; + and - set it on the play screen. "
         "OHJEET: instructions.\nController: A and B are J and K (so are "
         "LB and RB, LT and RT); Back quits, Start goes on."},
        {"play_120.png",
         {InputKind::Controller},
         play + "\nController: D-pad up and down set the weight, Y changes the name, A or B "
                "starts the lift, Back goes back to the title."},
        {"attempt_50_won.png",
         {InputKind::Click},
         kWon + "\nPress Space (or click the picture) to go on."},
        {"attempt_50_won.png",
         {InputKind::Tap},
         kWon + "\nTap Continue (or the picture) to go on."},
        {"attempt_50_lost.png",
         {InputKind::Controller},
         kLost + "\nController: Start (or X) to go on."},
        {"title.png",
         {InputKind::Click, true},
         "The title. OHJEET, the instructions: J and K in turn lift the weight; + and - set it on "
         "the play screen."},
        {"play_120.png",
         {InputKind::Tap, true},
         play + "\nThe lifter sets the weight with + and - and starts the lift with J or K."},
        {"attempt_50_lost.png",
         {InputKind::Keys, true},
         kLost + "\nThe lifter goes on with Space."},
        // Nobody to congratulate, and nothing saved.
        {"attempt_50_won.png",
         {InputKind::Click, true},
         "The lifter made it (ONNISTUIT): the lift is won.\nThe lifter goes on with Space."},
        {"sessions/midnight.png",
         {InputKind::Keys, true},
         "The lifter made it: a new world record (UUSI MAAILMAN ENN\u00c4TYS).\nThe lifter goes "
         "on with Space."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden + std::string(c.audience.watching ? ", watching" : ""));
        EXPECT_EQ(guide::subtitleFor(goldenScreen(c.golden), c.audience), c.subtitle);
    }
    // A default DisplayMemory shows none of the game's screens, so there are no words even with an
    // input given.
    EXPECT_EQ(guide::subtitleFor(DisplayMemory{}, {InputKind::Controller}), "");
}

// Screens of whole runs of the game on the simulated PC, taken at a moment of the run.
struct GameRun {
    const char* name;
    std::string record;  // the record file's bytes
    // Rows are filled by position, so each one gives a cost to reach the fields after it: 1us, or
    // 60ms to bring on the too-slow stop.
    Nanoseconds operationCost = platform::kSimulatedOperationCost;
    // Each string is queued whole at its moment, one key event a character, so {1s, "xk"} puts
    // both keys at 1 s.
    std::vector<std::pair<Nanoseconds, std::string>> keys;
    Nanoseconds snapshotAt;
    Screen screen;
    std::string subtitle;
};

// Gives the presses of a lift, K first: 2 pairs make "kjkj", and the 40 used below make 80
// presses.
std::string alternating(int pairs) {
    std::string keys;
    for (int i = 0; i < pairs; ++i) {
        keys += "kj";
    }
    return keys;
}

TEST(Subtitles, ScreensOfGameRuns) {
    // In the record run, x leaves the title, + raises 100 kg to 110 so that a win beats the
    // record, k starts the lift, and the 80 presses queued at 2.1 s win it before the picture at 6
    // s. The run that types Ann still expects Matti as holder, because a new player name does not
    // touch the record. The name entry run sends no Enter, so the entry is still open when its
    // picture is taken.
    const GameRun runs[] = {
        {"before the first screen", kDefaultRecord, 1us, {}, 0s, Screen::None, ""},
        {"name entry",
         kDefaultRecord,
         1us,
         {{1s, "x"}, {2s, "v"}, {2s, "Ma"}},
         3s,
         Screen::NameEntry,
         "Type a new name and press Enter. Backspace, the left arrow and Esc edit it."},
        {"a new name on the play screen",
         kDefaultRecord,
         1us,
         {{1s, "x"}, {2s, "v"}, {2s, "Ann\r"}},
         3s,
         Screen::Play,
         playLine("100", "100", "Matti") + kPlayKeys},
        {"a lift in progress",
         kDefaultRecord,
         1us,
         {{1s, "x"}, {2s, "k"}},
         2500ms,
         Screen::Lift,
         kLift},
        {"a lift begun in the play screen's first pass, with no floor",
         kDefaultRecord,
         1us,
         {{1s, "xk"}},
         1500ms,
         Screen::Lift,
         kLift},
        {"a new world record",
         kDefaultRecord,
         1us,
         {{1s, "x+"}, {2s, "k"}, {2100ms, alternating(40)}},
         6s,
         Screen::NewRecord,
         kNewRecord + kGoOn},
        {"the too-slow stop",
         kDefaultRecord,
         60ms,
         {{100ms, "x"}, {200ms, "k"}},
         30s,
         Screen::TooSlow,
         "This computer is too slow for the lift's pace, so the game stops.\nPress Space to end."},
        {"the tamper stop",
         "100,\"Matti\",15708\r\n",
         1us,
         {},
         1s,
         Screen::Tamper,
         "The record file was changed by hand, so the game does not start.\nPress any key to "
         "end."},
    };
    for (const GameRun& run : runs) {
        SCOPED_TRACE(run.name);
        ScratchDirectory directory;
        // Has to be there before the game starts, because the record is read at the start; the
        // bytes go in as the row gives them, a wrong check number included.
        ScratchDirectory::write("paino.enk", run.record);
        const auto files = platform::host::directoryFiles("");
        // The clock starts at noon, so no run, the longest being 30 s, passes midnight.
        SimulatedPc pc(testing_support::quietOptions(std::chrono::hours(12), run.operationCost),
                       *files);
        for (const auto& [at, keys] : run.keys) {
            for (char key : keys) {
                pc.queueKey(at, platform::KeyEvent{static_cast<std::uint8_t>(key), 0});
            }
        }
        std::optional<DisplayMemory> shown;
        // Copies the screen at the chosen moment, then throws to end the run, which could
        // otherwise wait for keys that never come. Where display() is null, a default
        // DisplayMemory takes its place and has to read as Screen::None.
        pc.scheduleAction(run.snapshotAt, [&] {
            shown = pc.display() != nullptr ? *pc.display() : DisplayMemory{};
            throw platform::CloseRequested{};
        });
        console::runProgram(pc, game::run);
        // Still empty if the program ended before the snapshot's moment, and then there is no
        // screen to check.
        ASSERT_TRUE(shown);
        EXPECT_EQ(guide::screenShown(*shown), run.screen);
        EXPECT_EQ(guide::subtitleFor(*shown), run.subtitle);
    }
}

TEST(Subtitles, TerminalLines) {
    // Of two lines the later one decides: the check number alone gets its own words, but with the
    // tamper line after it the tamper words win. An error number without words of its own, such as
    // 999, becomes "an error", while an error line whose statement is missing or whose number is
    // not a number gives nothing. The byte \x84 is ä in the PC's character set, not UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"Error 53 at pgm-ctr: 600",
         "The game stopped: the record file paino.enk was not found (error 53 at statement 600)."},
        {"Error 62 at pgm-ctr: 601",
         "The game stopped: the record file ends too soon (error 62 at statement 601)."},
        {"Error 999 at pgm-ctr: 1", "The game stopped: an error (error 999 at statement 1)."},
        {" 15707 \n",
         "The record's check number: it ties the record's weight to its holder's name."},
        {" 15707 \nOlet muuttanut enn\x84tyksi\x84!!! TSOT TSOT!!!",
         "The record file was changed by hand, so the game does not start."},
        {"Error 53 at pgm-ctr:", ""},
        {"Error x at pgm-ctr: 600", ""},
        {"", ""},
        {"Saat painon nousemaan.", ""},
    };
    for (const auto& [line, subtitle] : cases) {
        EXPECT_EQ(guide::subtitleForTerminal(line), subtitle) << line;
    }
}

// The error ending as the terminal shows it.
TEST(Subtitles, ErrorLineOfAMissingRecordFile) {
    // No record file is written here, so the game stops with error 53 at statement 600 and the
    // program returns 1.
    ScratchDirectory directory;
    const auto files = platform::host::directoryFiles("");
    SimulatedPc pc(testing_support::quietOptions(), *files);
    EXPECT_EQ(console::runProgram(pc, game::run), 1);
    EXPECT_EQ(guide::subtitleForTerminal(pc.terminalOutput()),
              "The game stopped: the record file paino.enk was not found (error 53 at statement "
              "600).");
}

TEST(Subtitles, IgnoredCapitalsOnEachScreen) {
    struct Case {
        const char* golden;
        const char* ignored;
        const char* heard;  // acted on, or not letters of the game
    };
    // Only capitals whose small letter is a command on that screen count as ignored: Q alone on
    // the title, all four letters on the play screen, none once a lift is over. A and Z belong to
    // no command, so they are not reported either.
    const Case cases[] = {
        {"title.png", "Q", "qJKVjkv+- "},
        {"play_120.png", "JKVQ", "jkvq+-AZ "},
        {"attempt_50_won.png", "", "JKVQ"},
        {"attempt_50_lost.png", "", "JKVQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const DisplayMemory display = goldenScreen(c.golden);
        // The lists are read up to their closing zero, so an empty one makes no pass.
        for (const char* key = c.ignored; *key != 0; ++key) {
            EXPECT_TRUE(guide::isIgnoredCapital(display, static_cast<std::uint8_t>(*key))) << *key;
        }
        for (const char* key = c.heard; *key != 0; ++key) {
            EXPECT_FALSE(guide::isIgnoredCapital(display, static_cast<std::uint8_t>(*key))) << *key;
        }
    }
}

// What the guide hands a platform: the screen's subtitle, else the terminal's; whether a name
// is typed; the Caps Lock hint for a player, never for a replay's viewer.
TEST(Subtitles, TheGuidesWordsForAPlatform) {
    guide::Guide player;
    guide::Guide viewer(true);
    const DisplayMemory starting;
    // The screen has no words yet, so the terminal's line is used, and its closing \r\n makes no
    // difference.
    EXPECT_EQ(player.wordsFor(starting, "Error 53 at pgm-ctr: 600\r\n", InputKind::Keys).subtitle,
              guide::subtitleForTerminal("Error 53 at pgm-ctr: 600"));
    EXPECT_EQ(player.wordsFor(starting, "", InputKind::Keys).subtitle, "");
    const DisplayMemory title = goldenScreen("title.png");
    // The terminal text holds a check number that has words of its own, yet the title's subtitle
    // wins.
    const platform::ScreenWords words = player.wordsFor(title, " 15707", InputKind::Tap);
    EXPECT_EQ(words.subtitle, guide::subtitleFor(title, {InputKind::Tap}));
    EXPECT_FALSE(words.takingName);
    EXPECT_EQ(viewer.wordsFor(title, "", InputKind::Tap).subtitle,
              guide::subtitleFor(title, {InputKind::Tap, true}));
    // Only the capital brings the hint, since a small q already works on the title.
    EXPECT_EQ(player.typingHint(title, 'Q'), guide::kCapsLockHint);
    EXPECT_EQ(player.typingHint(title, 'q'), "");
    EXPECT_EQ(viewer.typingHint(title, 'Q'), "");
}

}  // namespace
