// The built program's command line: help, refusals, and a script that is refused before the
// game starts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/record_file.h"
#include "platform/png/png_file.h"
#include "platform/scratch_directory.h"
#include "platform/screen_image.h"

namespace {

using testing_support::ScratchDirectory;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in the current directory with `input` on its standard input and the
// environment variables `set`.
Outcome runProgram(const std::vector<std::string>& arguments, const std::string& input = "",
                   const std::vector<std::pair<std::string, std::string>>& set = {}) {
    ScratchDirectory::write(".stdin", input);
    std::vector<std::string> words = {VARSTAPUNTO_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(".stdin", O_RDONLY);
        const int out = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(127);
        }
        for (const char* hint : {"87", "CGASNOWCHK", "HERC", "VGA"}) {
            ::unsetenv(hint);  // only what the test sets
        }
        for (const auto& [name, value] : set) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.out = ScratchDirectory::read(".stdout");
    run.err = ScratchDirectory::read(".stderr");
    return run;
}

class CommandLine : public testing::Test {
  protected:
    // A valid record file, so that the game gets to its title screen.
    static void writeRecord() {
        const long check = std::lround(game::recordCheckValue(100, "Matti"));
        ScratchDirectory::write("paino.enk", "100,\"Matti\"," + std::to_string(check) + "\r\n");
    }

    ScratchDirectory scratch_;  // holds no record file: a game that started would stop at once
};

TEST_F(CommandLine, HelpListsTheOptionsAndTheScriptFormat) {
    const Outcome run = runProgram({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* word :
         {"--headless SCRIPT", "--op-time", "--fullscreen", "--record", "TIME key K", "Example:"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

TEST_F(CommandLine, BadArgumentsAreRefusedWithStatusTwo) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "varstapunto: unknown option '--bogus'\nTry 'varstapunto --help'.\n"},
        {{"--headless"}, "varstapunto: --headless needs a key script"},
        {{"--headless", "absent.txt"},
         "varstapunto: absent.txt: cannot read the key script: No such file or directory\n"},
        {{"--headless", "."}, "varstapunto: .: cannot read the key script: Is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome run = runProgram(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    }
}

TEST_F(CommandLine, MalformedScriptStopsBeforeTheGameStarts) {
    const std::string script = "clock 12:00:00\n# start\n0.5 key j\n1 jump\n2 end\n";
    ScratchDirectory::write("play.txt", script);
    const Outcome fromFile = runProgram({"--headless", "play.txt"});
    EXPECT_EQ(fromFile.status, 2);
    EXPECT_EQ(fromFile.out, "");  // not a word from the game
    EXPECT_EQ(fromFile.err,
              "varstapunto: play.txt:4: unknown action 'jump' (key, type, screenshot or end)\n");

    const Outcome fromInput = runProgram({"--headless", "-"}, "0.5 key j\n0.25 key k\n");
    EXPECT_EQ(fromInput.status, 2);
    EXPECT_EQ(fromInput.out, "");
    EXPECT_EQ(fromInput.err,
              "varstapunto: -:2: time '0.25' goes back before the previous line's\n");
    EXPECT_EQ(scratch_.names(),
              (std::vector<std::string>{".stderr", ".stdin", ".stdout", "play.txt"}));
}

TEST_F(CommandLine, ScreenshotsAreTakenWhenThereIsAPicture) {
    writeRecord();
    const std::string script =
        "0 screenshot early.png\n"
        "1 screenshot title.png\n"
        "1 screenshot missing/title.png\n"
        "2 key q\n"
        "30 screenshot late.png\n";
    const Outcome run = runProgram({"--headless", "-"}, script);
    // The game ends well, but a screenshot that could not be written fails the run.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "varstapunto: -:1: no picture yet at 0 s (the game has not switched a screen mode "
              "on); early.png not written\n"
              "varstapunto: -:3: cannot write the screenshot missing/title.png\n"
              "varstapunto: -:5: the run ended before 30 s; late.png not written\n");
    const auto title = platform::png::readPng("title.png");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->width, 320);
    EXPECT_EQ(title->height, 200);
    EXPECT_NE(std::count(title->pixels.begin(), title->pixels.end(), 0), 320 * 200);
    EXPECT_FALSE(std::filesystem::exists("early.png"));
    EXPECT_FALSE(std::filesystem::exists("late.png"));

    const Outcome clean = runProgram({"--headless", "-"}, "1 screenshot again.png\n2 key q\n");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(platform::png::readPng("again.png"), title);
}

TEST_F(CommandLine, HardwareHintsComeFromTheEnvironment) {
    writeRecord();
    // A display taken as one without the graphics mode: the title's mode switch fails.
    const Outcome run = runProgram({"--headless", "-"}, "1 key q\n", {{"CGASNOWCHK", "yes"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Error 5 at pgm-ctr:"), std::string::npos) << run.out;
}

}  // namespace
