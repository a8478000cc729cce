/*
 * Checks the words that go with the game's pictures and terminal text, from three kinds of source.
 * Golden pictures are loaded into a DisplayMemory, so the screen, weight and holder's name have to
 * be found in the pixels alone. Whole runs of the game are stopped at a chosen moment and the
 * display of that moment is judged, which covers screens that have no golden here. Terminal lines
 * are passed as plain strings, and once as the output of a run that really fails.
 */
#include "platform/subtitles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "platform/headless/simulated_pc.h"
#include "platform/host.h"
#include "platform/png/png_file.h"
#include "support/default_record.h"
#include "support/quiet_pc.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using platform::DisplayMemory;
using platform::Screen;
using platform::headless::Nanoseconds;
using platform::headless::SimulatedPc;
using testing_support::ScratchDirectory;

using testing_support::kDefaultRecord;
// Starts with a line break because it is appended to a sentence saying how the lift ended; the
// game-run table uses it as well.
const std::string kGoOn = "\nPress Space (or tap the picture) to go on.";
const std::string kPlayKeys =
    "\n+ and - set the weight, V changes the name, J or K starts the lift, Q goes back to the "
    "title.";
const std::string kTitle =
    "Press J and K in turn, as fast as you can, to lift the weight. + and - set the weight. Q "
    "quits.\nAny other key goes on to the play screen.";
const std::string kLift =
    "Lift! Press K and J in turn, as fast as you can, to push the bar up.\nAfter 5 seconds the "
    "bar grows heavier.";

// A golden screenshot of the graphics screen as the screen memory that showed it.
DisplayMemory goldenScreen(const std::string& name) {
    // The caller is not stopped by a missing picture: this function returns a value, so the fatal
    // ASSERT macros cannot be used in it. It reports the failure and returns a default
    // DisplayMemory.
    const auto image = platform::png::readPng(std::string(TEST_DATA_DIR) + "/" + name);
    DisplayMemory display;
    EXPECT_TRUE(image) << name;
    if (image) {
        EXPECT_EQ(image->width * image->height, static_cast<int>(display.pixels.size()));
        // The picture file gives only colour numbers, so the mode has to be set here for the
        // memory to count as a graphics screen.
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
    // The three play screens differ only in weight, 120, 50 and 2000, which tests numbers of two
    // to four digits. The new-record session has both a changed weight and a changed holder; the
    // name's two \xc3\xa4 pairs are "ä" in UTF-8, so subtitles are UTF-8 whatever the screen's own
    // character set.
    const Case cases[] = {
        {"title.png", Screen::Title, kTitle},
        {"play_120.png", Screen::Play,
         "Weight 120 kg. World record 100 kg, held by Matti." + kPlayKeys},
        {"play_50.png", Screen::Play,
         "Weight 50 kg. World record 100 kg, held by Matti." + kPlayKeys},
        {"play_2000.png", Screen::Play,
         "Weight 2000 kg. World record 100 kg, held by Matti." + kPlayKeys},
        {"attempt_50_won.png", Screen::Won, "You made it: the lift is won." + kGoOn},
        {"attempt_50_lost.png", Screen::Lost, "The bar sank: the lift is lost." + kGoOn},
        {"attempt_2000_lost.png", Screen::Lost, "The bar sank: the lift is lost." + kGoOn},
        // The last pictures of the sessions kept with the tests.
        {"sessions/lost-lift.png", Screen::Lost, "The bar sank: the lift is lost." + kGoOn},
        {"sessions/midnight.png", Screen::NewRecord,
         "You made it: a new world record, saved as the record." + kGoOn},
        {"sessions/new-record.png", Screen::Play,
         "Weight 110 kg. World record 110 kg, held by J\xc3\xa4\xc3\xa4karhu." + kPlayKeys},
        {"sessions/title-again.png", Screen::Title, kTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const DisplayMemory display = goldenScreen(c.golden);
        EXPECT_EQ(platform::screenShown(display), c.screen);
        EXPECT_EQ(platform::subtitleFor(display), c.subtitle);
    }
}

TEST(Subtitles, AControllersButtonsOnceOneIsUsed) {
    const std::pair<const char*, std::string> cases[] = {
        {"title.png",
         "Controller: A and B are J and K (so are LB and RB, LT and RT); Back quits, "
         "Start goes on."},
        {"play_120.png",
         "Controller: D-pad up and down set the weight, Y changes the name, A or "
         "B starts the lift, Back goes back to the title."},
        {"attempt_50_won.png", "Controller: Start (or X) goes on."},
        {"attempt_50_lost.png", "Controller: Start (or X) goes on."},
    };
    for (const auto& [golden, line] : cases) {
        SCOPED_TRACE(golden);
        const DisplayMemory display = goldenScreen(golden);
        // Leaving the second argument out must mean the same as false: no controller line until a
        // controller is used.
        EXPECT_EQ(platform::subtitleFor(display, false), platform::subtitleFor(display));
        EXPECT_EQ(platform::subtitleFor(display, true),
                  platform::subtitleFor(display) + "\n" + line);
    }
    // A display with no recognised screen has no subtitle, and the controller flag must not add a
    // line, or even a lone line break, to it.
    EXPECT_EQ(platform::subtitleFor(DisplayMemory{}, true), "");
}

// Screens of whole runs of the game on the simulated PC, taken at a moment of the run.
struct GameRun {
    const char* name;
    std::string record;  // the record file's bytes
    // Simulated time charged for an operation. The runs below use 1us for a fast machine and 60ms
    // for one slow enough to reach the too-slow stop.
    Nanoseconds operationCost = platform::kSimulatedOperationCost;
    // The characters of one string are all queued for the same moment and taken in order, so "x+"
    // is two key presses at one time.
    std::vector<std::pair<Nanoseconds, std::string>> keys;
    // The moment the display is copied and the run is closed; the keys have to come early enough
    // for the screen to be reached by then.
    Nanoseconds snapshotAt;
    Screen screen;
    std::string subtitle;
};

// Gives the keys of a lift pushed in turn, starting with k: alternating(2) is "kjkj", and the 40
// pairs used below are 80 keys. Zero pairs give an empty string.
std::string alternating(int pairs) {
    std::string keys;
    for (int i = 0; i < pairs; ++i) {
        keys += "kj";
    }
    return keys;
}

// Each run gets its own directory, record file and simulated PC, so a record saved by one cannot
// reach the next. The tamper run differs from the default record only in its check number, 15708
// instead of 15707, which is enough to stop the game before its first key.
TEST(Subtitles, ScreensOfGameRuns) {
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
         "Weight 100 kg. World record 100 kg, held by Matti." + kPlayKeys},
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
         "You made it: a new world record, saved as the record." + kGoOn},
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
        // The file goes into the current directory, which the ScratchDirectory above has just
        // changed; the game's files are then looked up there too.
        ScratchDirectory::write("paino.enk", run.record);
        const auto files = platform::host::directoryFiles("");
        SimulatedPc pc(testing_support::quietOptions(std::chrono::hours(12), run.operationCost),
                       *files);
        // Everything is queued before the program starts, since runProgram does not return until
        // the run is over.
        for (const auto& [at, keys] : run.keys) {
            for (char key : keys) {
                pc.queueKey(at, platform::KeyEvent{static_cast<std::uint8_t>(key), 0});
            }
        }
        std::optional<DisplayMemory> shown;
        // The display is copied by value before the throw, because the exception ends the run and
        // the comparisons come after it. Without the throw, a game waiting for a key would have
        // nothing to end it.
        pc.scheduleAction(run.snapshotAt, [&] {
            // There is no display before the game sets up its first screen, as in the run with its
            // snapshot at 0s; a default DisplayMemory stands for that and must read as
            // Screen::None.
            shown = pc.display() != nullptr ? *pc.display() : DisplayMemory{};
            throw platform::CloseRequested{};
        });
        console::runProgram(pc, game::run);
        // Stays empty if the scheduled action never ran, in which case there is nothing to
        // compare.
        ASSERT_TRUE(shown);
        EXPECT_EQ(platform::screenShown(*shown), run.screen);
        EXPECT_EQ(platform::subtitleFor(*shown), run.subtitle);
    }
}

TEST(Subtitles, TerminalLines) {
    // An error line needs both numbers: with the statement missing, or a letter for the error
    // number, the result is empty. An unlisted number such as 999 still gets a general sentence.
    // When the tamper message follows the check number, the message decides the subtitle; its \x84
    // is "ä" in code page 437, the terminal's own bytes.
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
        EXPECT_EQ(platform::subtitleForTerminal(line), subtitle) << line;
    }
}

// The error ending as the terminal shows it.
TEST(Subtitles, ErrorLineOfAMissingRecordFile) {
    // Left empty on purpose: with no paino.enk in the current directory, the game ends with exit
    // code 1 and its error line.
    ScratchDirectory directory;
    const auto files = platform::host::directoryFiles("");
    SimulatedPc pc(testing_support::quietOptions(), *files);
    EXPECT_EQ(console::runProgram(pc, game::run), 1);
    EXPECT_EQ(platform::subtitleForTerminal(pc.terminalOutput()),
              "The game stopped: the record file paino.enk was not found (error 53 at statement "
              "600).");
}

TEST(Subtitles, IgnoredCapitalsOnEachScreen) {
    struct Case {
        const char* golden;
        // Capitals that do nothing on this screen though their small letters are keys of the game.
        const char* ignored;
        const char* heard;  // acted on, or not letters of the game
    };
    // The same capital changes sides with the screen. J, K and V count as any other key on the
    // title and go on to the play screen, so only Q is ignored there; on the play screen all four
    // are. After a lift none is reported.
    const Case cases[] = {
        {"title.png", "Q", "qJKVjkv+- "},
        {"play_120.png", "JKVQ", "jkvq+-AZ "},
        {"attempt_50_won.png", "", "JKVQ"},
        {"attempt_50_lost.png", "", "JKVQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const DisplayMemory display = goldenScreen(c.golden);
        for (const char* key = c.ignored; *key != 0; ++key) {
            EXPECT_TRUE(platform::isIgnoredCapital(display, static_cast<std::uint8_t>(*key)))
                << *key;
        }
        for (const char* key = c.heard; *key != 0; ++key) {
            EXPECT_FALSE(platform::isIgnoredCapital(display, static_cast<std::uint8_t>(*key)))
                << *key;
        }
    }
}

}  // namespace
