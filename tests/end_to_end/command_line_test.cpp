// The built program's command line: help, refusals, and a script that is refused before the
// game starts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/scratch_directory.h"

namespace {

using testing_support::ScratchDirectory;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in the current directory with `input` on its standard input.
Outcome runProgram(const std::vector<std::string>& arguments, const std::string& input = "") {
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

}  // namespace
