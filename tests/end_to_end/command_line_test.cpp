// The built program's command line: help, refusals, and a script that is refused before the
// game starts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/hardware_hints.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/host.h"
#include "platform/png_file.h"
#include "platform/screen_image.h"
#include "platform/script/key_script.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/argument_vector.h"
#include "support/quiet_pc.h"
#include "support/scratch_directory.h"

namespace {

using testing_support::ScratchDirectory;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// How the program is started, besides its arguments.
struct Launch {
    std::string input;                                     // its standard input
    std::vector<std::pair<std::string, std::string>> set;  // environment variables
    std::vector<int> closed;                               // of 0, 1 and 2
    std::vector<int> full;      // on /dev/full, where every write fails as on a full disk
    bool unprivileged = false;  // as the user nobody when run as root (whom nothing stops)
    std::string directory;      // its current directory, when not this one

    Launch& withInput(std::string text) {
        input = std::move(text);
        return *this;
    }
    Launch& withVariable(std::string name, std::string value) {
        set.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    Launch& closing(std::vector<int> descriptors) {
        closed = std::move(descriptors);
        return *this;
    }
    Launch& onFullDevice(int descriptor) {
        full.push_back(descriptor);
        return *this;
    }
    Launch& in(std::string path) {
        directory = std::move(path);
        return *this;
    }
    Launch& asNobody(bool nobody = true) {
        unprivileged = nobody;
        return *this;
    }
};

// Runs the program in the current directory, with no display and no hardware hints but those
// that `launch` sets.
Outcome runProgram(const std::vector<std::string>& arguments, const Launch& launch = {}) {
    ScratchDirectory::write(".stdin", launch.input);
    std::vector<std::string> words = {VARSTAPUNTO_BINARY};
    if (launch.unprivileged && ::geteuid() == 0) {
        words.insert(words.begin(),
                     {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = testing_support::argumentVector(words);

    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(".stdin", O_RDONLY);
        const int out = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(127);
        }
        ::close(in);
        ::close(out);
        ::close(err);
        for (const int descriptor : launch.closed) {
            ::close(descriptor);
        }
        for (const int descriptor : launch.full) {
            const int device = ::open("/dev/full", O_WRONLY);
            if (device < 0 || ::dup2(device, descriptor) < 0) {
                ::_exit(127);
            }
            ::close(device);
        }
        for (const std::string_view hint : console::kHardwareHints) {
            ::unsetenv(std::string(hint).c_str());  // only what the test sets
        }
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
            ::unsetenv(name);
        }
        for (const auto& [name, value] : launch.set) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0) {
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
    // A valid record file, so that the game gets to its title screen.
    static void writeRecord() {
        const long check = std::lround(game::recordCheckValue(100, "Matti"));
        ScratchDirectory::write("paino.enk", "100,\"Matti\"," + std::to_string(check) + "\r\n");
    }

    ScratchDirectory scratch_;  // holds no record file: a game that started would stop at once
};

// What the texts say is for the options' tests; here the program prints them whole and ends.
TEST_F(CommandLine, HelpAndVersionPrintTheirTextAndEndAtOnce) {
    const struct {
        std::vector<std::string> arguments;
        const char* firstLine;
        const char* lastPart;  // of the text's end, so that it was printed whole
    } cases[] = {
        {{"--help"}, "Usage: varstapunto [OPTION]...", "Exit status"},
        {{"-h"}, "Usage: varstapunto [OPTION]...", "Exit status"},
        {{"--version"}, "varstapunto " VARSTAPUNTO_VERSION, "NO WARRANTY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const Outcome run = runProgram(c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine);
        EXPECT_NE(run.out.find(c.lastPart), std::string::npos) << run.out;
        EXPECT_EQ(run.out.back(), '\n');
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

// Whether /dev/full is the device on which every write fails (character device 1, 7 on
// Linux); on some machines it is a plain file, which takes every write.
bool fullDeviceIsThere() {
    struct stat status {};
    return ::stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode) &&
           major(status.st_rdev) == 1 && minor(status.st_rdev) == 7;
}

TEST_F(CommandLine, OutputThatCannotBeWrittenFailsTheRun) {
    if (!fullDeviceIsThere()) {
        GTEST_SKIP() << "skipped: /dev/full is not the device on which every write fails "
                        "(character device 1, 7) on this machine";
    }
    writeRecord();
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        int full;  // the descriptor on /dev/full
        int status;
        const char* says;  // on standard error, when it is not the one that failed
    } cases[] = {
        {{"--version"}, "", 1, 2, "varstapunto: cannot write to standard output: No space left"},
        {{"--help"}, "", 1, 2, "varstapunto: cannot write to standard output: No space left"},
        // The check number on the terminal is lost: the run fails as an error stop does.
        {{"--headless", "-"}, "1 key q\n", 1, 1, "varstapunto: cannot write to standard output"},
        {{"--bogus"}, "", 2, 2, ""},
        // The game ends well, but the message about the screenshot is lost.
        {{"--headless", "-"}, "0 screenshot early.png\n1 key q\n", 2, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.input);
        const Outcome run =
            runProgram(c.arguments, Launch().withInput(c.input).onFullDevice(c.full));
        EXPECT_EQ(run.status, c.status);
        if (c.full == 1) {
            EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
        }
    }
}

TEST_F(CommandLine, RecordRefusesAFileItMustNotReplaceBeforeAnythingIsWritten) {
    namespace fs = std::filesystem;
    fs::permissions(scratch_.path(), fs::perms(0755));  // for the runs as nobody
    ScratchDirectory::write("read-only.keys", "kept\n");
    fs::permissions("read-only.keys", fs::perms(0444));
    ScratchDirectory::write("roots.keys", "kept\n");
    fs::create_directory("roots");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    fs::create_symlink("missing.keys", "dangling");
    const struct {
        const char* file;
        bool asNobody;
        const char* says;
    } cases[] = {
        {".", false, "--record '.' is a directory, not a file that can be replaced"},
        {"/", false, "--record '/' is a directory"},
        {"/dev/null", false, "--record '/dev/null' is a device"},
        {"fifo", false, "--record 'fifo' is a FIFO"},
        {"read-only.keys", false, "--record 'read-only.keys' is a read-only file"},
        {"missing/s.keys", false, "is in missing, which can't be reached: No such file"},
        {"read-only.keys/s.keys", false, "cannot be reached: Not a directory"},
        {"dangling", false, "is a symbolic link to a missing file (missing.keys)"},
        {"roots.keys", true, "--record 'roots.keys' may not be written: Permission denied"},
        {"roots/s.keys", true, "is in roots, which can't take a new file: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome run = runProgram(
            {"--record", c.file},
            Launch().withVariable("XDG_DATA_HOME", scratch_.path() / "data").asNobody(c.asNobody));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("varstapunto: --record ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Checked before anything is written: the data directory is not even seeded.
        EXPECT_FALSE(fs::exists("data"));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(ScratchDirectory::read("read-only.keys"), "kept\n");
    EXPECT_EQ(ScratchDirectory::read("roots.keys"), "kept\n");
    EXPECT_TRUE(fs::is_fifo("fifo"));
    EXPECT_TRUE(fs::is_symlink("dangling"));
    EXPECT_TRUE(fs::is_empty("roots"));
}

TEST_F(CommandLine, WithoutADisplayTheGameSaysSoFirst) {
    writeRecord();
    // No X11 display, no Wayland display and no XDG_RUNTIME_DIR, as on a server's console.
    const Outcome run = runProgram({"--dir", "."});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("varstapunto: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("--headless SCRIPT plays the game without a display"), std::string::npos)
        << run.err;
}

TEST_F(CommandLine, TheSourceTreeHoldsNoRecordThatARunFromItsRootCouldRewrite) {
    // The headless run keeps the record of the current directory; the default record lives in
    // a folder of its own, so a run from the repository's root finds none to rewrite.
    const Outcome run =
        runProgram({"--headless", "-"}, Launch().withInput("1 key q\n").in(TEST_DATA_DIR "/../.."));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "\nError 53 at pgm-ctr: 600\n");
}

TEST_F(CommandLine, AFailedSaveSaysWhereAndWhyBesideItsErrorLine) {
    // A record of 40 kg, which a won lift at 50 kg beats, in a directory that the player (not
    // root, whom nothing stops) can't add a file to.
    namespace fs = std::filesystem;
    fs::permissions(scratch_.path(), fs::perms(0755));
    const long check = std::lround(game::recordCheckValue(40, "Matti"));
    const std::string record = "40,\"Matti\"," + std::to_string(check) + "\r\n";
    ScratchDirectory::write("paino.enk", record);
    fs::permissions("paino.enk", fs::perms(0666));
    ScratchDirectory::write("lift.keys",
                            "0.2 key j\n0.4 type -------\n1 key k\n"
                            "1.1 type kjkjkjkjkjkjkjkjkjkjkjkjkjkjkj\n5 end\n");
    const Outcome run = runProgram({"--headless", "lift.keys"}, Launch().asNobody());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\nError 75 at pgm-ctr: "), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              "varstapunto: cannot save paino.enk: no new file can be made beside it: "
              "Permission denied\n");
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), record);
}

TEST_F(CommandLine, AHugeRecordFileIsReadOnlyAsFarAsARecordGoes) {
    // 4 GiB, sparse: nothing but the first 4096 bytes is read, nor held.
    const auto huge = [](const std::string& start) {
        ScratchDirectory::write("paino.enk", start);
        ASSERT_EQ(::truncate("paino.enk", 4LL << 30), 0);
    };
    huge("");
    const Outcome zeros = runProgram({"--headless", "-"}, Launch().withInput("1 key q\n"));
    EXPECT_EQ(zeros.status, 1);
    EXPECT_NE(zeros.out.find("Error 62"), std::string::npos) << zeros.out;
    EXPECT_NE(zeros.err.find("/paino.enk is damaged: it is longer than 4096 bytes, and a record "
                             "is one short line (the game reads no further); to start afresh, "
                             "copy the default record over it: cp "),
              std::string::npos)
        << zeros.err;
    // A record line first reads as that record: nothing after its third item is ever read.
    const long check = std::lround(game::recordCheckValue(100, "Matti"));
    huge("100,\"Matti\"," + std::to_string(check) + "\r\n");
    const Outcome valid = runProgram({"--headless", "-"}, Launch().withInput("1 key q\n"));
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    EXPECT_EQ(valid.err, "");
}

TEST_F(CommandLine, ADataDirectoryThatCannotBeUsedIsNamedWithTheReason) {
    namespace fs = std::filesystem;
    fs::permissions(scratch_.path(), fs::perms(0755));  // for the run as nobody
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms::owner_all);
    const struct {
        std::string dataHome;
        bool asNobody;
        std::string says;
    } cases[] = {
        {"/" + std::string(5000, 'x'), false, ": File name too long\n"},
        {(scratch_.path() / "locked").string(), true,
         "cannot use the directory " + (scratch_.path() / "locked" / "varstapunto").string() +
             ": Permission denied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome run =
            runProgram({}, Launch().withVariable("XDG_DATA_HOME", c.dataHome).asNobody(c.asNobody));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("varstapunto: no record file in ", 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with(c.says)) << run.err;
        EXPECT_EQ(run.err.find("filesystem error"), std::string::npos) << run.err;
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

    const Outcome fromInput =
        runProgram({"--headless", "-"}, Launch().withInput("0.5 key j\n0.25 key k\n"));
    EXPECT_EQ(fromInput.status, 2);
    EXPECT_EQ(fromInput.out, "");
    EXPECT_EQ(fromInput.err,
              "varstapunto: -:2: time '0.25' goes back before the previous line's\n");

    // Watching refuses it the same way, before any window is asked for.
    const Outcome watched = runProgram({"--watch", "play.txt"});
    EXPECT_EQ(watched.status, 2);
    EXPECT_EQ(watched.out, "");
    EXPECT_EQ(watched.err, fromFile.err);
    EXPECT_EQ(scratch_.names(),
              (std::vector<std::string>{".stderr", ".stdin", ".stdout", "play.txt"}));
}

TEST_F(CommandLine, AnEndlessScriptStopsAtItsFirstMalformedLine) {
    // Read as it comes: the first line that can't be one ends the reading, however much follows
    // (or would follow: neither stream ends).
    const Outcome zeros = runProgram({"--headless", "/dev/zero"});
    EXPECT_EQ(zeros.status, 2);
    EXPECT_EQ(zeros.err,
              "varstapunto: /dev/zero:1: the line is longer than 1048576 bytes (1 MiB), the most "
              "a line may hold\n");
    const std::string command =
        "yes x | '" + std::string(VARSTAPUNTO_BINARY) + "' --headless - >.stdout 2>.stderr";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_TRUE(ScratchDirectory::read(".stderr").starts_with("varstapunto: -:1: bad time 'x'"))
        << ScratchDirectory::read(".stderr");
    EXPECT_EQ(ScratchDirectory::read(".stdout"), "");
}

TEST_F(CommandLine, ScreenshotsAreTakenWhenThereIsAPicture) {
    writeRecord();
    const std::string script =
        "0 screenshot early.png\n"
        "1 screenshot title.png\n"
        "2 key q\n"
        "30 screenshot late.png\n";
    const Outcome run = runProgram({"--headless", "-"}, Launch().withInput(script));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "varstapunto: -:1: no picture yet at 0 s (the game has not switched a screen mode "
              "on); early.png not written\n"
              "varstapunto: -:4: the run ended before 30 s; late.png not written\n");
    const auto title = platform::png::readPng("title.png");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->width, 320);
    EXPECT_EQ(title->height, 200);
    EXPECT_NE(std::count(title->pixels.begin(), title->pixels.end(), 0), 320 * 200);
    EXPECT_FALSE(std::filesystem::exists("early.png"));
    EXPECT_FALSE(std::filesystem::exists("late.png"));

    const Outcome clean =
        runProgram({"--headless", "-"}, Launch().withInput("1 screenshot again.png\n2 key q\n"));
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(platform::png::readPng("again.png"), title);
}

TEST_F(CommandLine, ScreenshotsGoBesideTheScriptIntoNewFilesOnly) {
    namespace fs = std::filesystem;
    writeRecord();
    fs::create_directories("shared/out");
    ScratchDirectory::write("shared/play.keys", "1 screenshot title.png\n2 key q\n");
    EXPECT_EQ(runProgram({"--headless", "shared/play.keys"}).status, 0);
    EXPECT_TRUE(fs::is_regular_file("shared/title.png"));
    EXPECT_EQ(runProgram({"--headless", "shared/play.keys", "--shots", "shared/out"}).status, 0);
    EXPECT_EQ(platform::png::readPng("shared/out/title.png"),
              platform::png::readPng("shared/title.png"));

    // A stranger's script writes nowhere else and over nothing: each is refused before the
    // game starts, and every file stays as it was.
    ScratchDirectory::write("victim", "precious");
    fs::permissions("victim", fs::perms(0444));  // root may write it all the same
    fs::create_symlink("../victim", "shared/link.png");
    fs::create_symlink("../nowhere", "shared/dangling.png");
    ASSERT_EQ(::mkfifo("shared/fifo.png", 0644), 0);
    ScratchDirectory::write("shared/paino.enk", "the player's record");
    const std::string absolute = (scratch_.path() / "victim").string();
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"../victim", "'../victim'"},
        {absolute.c_str(), "without a directory (it goes beside the script)"},
        {"..", "without a directory"},
        {"link.png", "shared/link.png is there already, and a screenshot never replaces a file"},
        {"dangling.png", "shared/dangling.png is there already"},
        {"fifo.png", "shared/fifo.png is there already"},
        {"paino.enk", "shared/paino.enk is there already"},
        {"title.png", "shared/title.png is there already"},
    };
    ScratchDirectory::write("shared/bad.keys", "");  // each case's script
    const auto before = scratch_.names();
    const auto shared = [] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("shared")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto sharedBefore = shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory::write("shared/bad.keys",
                                "0.5 key q\n1 screenshot " + std::string(c.name) + "\n");
        const Outcome run = runProgram({"--headless", "shared/bad.keys"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");  // the game never started
        EXPECT_TRUE(run.err.starts_with("varstapunto: shared/bad.keys:2: ")) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(ScratchDirectory::read("victim"), "precious");
        EXPECT_EQ(ScratchDirectory::read("shared/paino.enk"), "the player's record");
        EXPECT_FALSE(fs::exists("nowhere"));
        EXPECT_EQ(scratch_.names(), before);
        EXPECT_EQ(shared(), sharedBefore);
    }

    // A shot that can't be written when its moment comes fails a run that went well.
    fs::permissions(scratch_.path(), fs::perms(0755));  // for the run as nobody
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms(0555));
    const Outcome locked =
        runProgram({"--headless", "-", "--shots", "locked"},
                   Launch().withInput("1 screenshot t.png\n2 key q\n").asNobody());
    EXPECT_EQ(locked.status, 2);
    EXPECT_EQ(locked.err,
              "varstapunto: -:1: cannot write the screenshot locked/t.png: Permission denied\n");
    EXPECT_EQ(runProgram({"--headless", "-", "--shots", "victim"}).err,
              "varstapunto: the screenshots' directory victim is not a directory\n");
}

TEST_F(CommandLine, HardwareHintsComeFromTheEnvironment) {
    writeRecord();
    // A display taken as one without the graphics mode: the title's mode switch fails.
    const Outcome run = runProgram(
        {"--headless", "-"}, Launch().withInput("1 key q\n").withVariable("CGASNOWCHK", "yes"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Error 5 at pgm-ctr:"), std::string::npos) << run.out;
}

// The files of the current directory, noting the simulated moment of the run's first write
// (the save of a new record).
class FirstWriteWatch : public platform::FileSystem {
  public:
    const platform::simulated_pc::SimulatedPc* pc = nullptr;  // whose moment it notes
    std::optional<platform::simulated_pc::Nanoseconds> firstWrite;

  private:
    platform::FileSystem& passOn() { return *files_; }
    platform::FileResult<platform::FileHandle> openForReading(std::string_view name) override {
        return passOn().openForReading(name);
    }
    platform::FileResult<platform::FileHandle> openForWriting(std::string_view name) override {
        return passOn().openForWriting(name);
    }
    platform::FileResult<std::size_t> read(platform::FileHandle file, std::uint64_t offset,
                                           std::span<std::uint8_t> buffer) override {
        return passOn().read(file, offset, buffer);
    }
    platform::FileResult<std::size_t> write(platform::FileHandle file,
                                            std::span<const std::uint8_t> bytes) override {
        if (!firstWrite) {
            firstWrite = pc->elapsed();
        }
        return passOn().write(file, bytes);
    }
    platform::FileFailure close(platform::FileHandle file, bool commit) override {
        return passOn().close(file, commit);
    }

    std::unique_ptr<platform::FileSystem> files_ = platform::host::directoryFiles("");
};

TEST_F(CommandLine, ClosedStandardStreamsNeverBecomeTheRecordFile) {
    // A record of 40 kg: a won lift at 50 kg is a new one, saved while the game runs.
    const long check = std::lround(game::recordCheckValue(40, "Matti"));
    const std::string oldRecord = "40,\"Matti\"," + std::to_string(check) + "\r\n";
    const std::string lift =
        "0.2 key j\n0.4 type -------\n1 key k\n1.1 type kjkjkjkjkjkjkjkjkjkjkjkjkjkjkj\n";

    // The same lift played here finds the moment of the save and the record it writes.
    ScratchDirectory::write("paino.enk", oldRecord);
    FirstWriteWatch watch;
    platform::simulated_pc::SimulatedPc pc(testing_support::quietOptions(), watch);
    watch.pc = &pc;
    const auto script =
        std::get<platform::script::KeyScript>(platform::script::parseKeyScript(lift + "5 end\n"));
    for (const auto& event : script.events) {
        if (const auto* key = std::get_if<platform::KeyEvent>(&event.action)) {
            pc.queueKey(event.at, *key);
        } else if (const auto* typed = std::get_if<platform::script::TypedKeys>(&event.action)) {
            pc.queueKeys(event.at, typed->keys);
        }
    }
    EXPECT_EQ(console::runProgram(pc, game::run), 0);
    ASSERT_TRUE(watch.firstWrite.has_value());
    const std::string newRecord = ScratchDirectory::read("paino.enk");
    ASSERT_NE(newRecord, oldRecord);

    // A screenshot in the middle of the save flushes the terminal's text: with a standard
    // stream closed at start that text must not land in the record.
    const std::int64_t at = watch.firstWrite->count();
    std::string nanoseconds = std::to_string(at % 1'000'000'000);
    nanoseconds.insert(0, 9 - nanoseconds.size(), '0');
    const std::string atTheSave = lift + std::to_string(at / 1'000'000'000) + "." + nanoseconds +
                                  " screenshot shot.png\n5 end\n";
    for (const std::vector<int>& closed : {std::vector<int>{1}, std::vector<int>{0, 1, 2}}) {
        SCOPED_TRACE(closed.size());
        ScratchDirectory::write("paino.enk", oldRecord);
        ScratchDirectory::write("play.txt", atTheSave);
        std::filesystem::remove("shot.png");  // a screenshot never replaces a file
        const Outcome run = runProgram({"--headless", "play.txt"}, Launch().closing(closed));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(ScratchDirectory::read("paino.enk"), newRecord);
        EXPECT_EQ(runProgram({"--headless", "-"}, Launch().withInput("1 key q\n")).status,
                  0);  // no tamper stop
    }
}

TEST_F(CommandLine, LiftsListsEachLiftOfAScriptWithItsResult) {
    writeRecord();  // for the script without a record line
    const std::string sessions = TEST_DATA_DIR "/sessions/";
    const struct {
        const char* session;
        const char* lifts;
    } cases[] = {
        {"lost-lift", "1  3.000 s  1960 kg  Matti  lost  (record 100 kg, Matti)\n"},
        {"midnight", "1  0.500 s  110 kg  Matti  won, a new record  (record 100 kg, Matti)\n"},
        {"new-record",
         "1  4.000 s  110 kg  J\xc3\xa4\xc3\xa4karhu  won, a new record  (record 100 kg, Matti)\n"},
        {"title-again", "1  4.000 s  110 kg  Matti  won, a new record  (record 100 kg, Matti)\n"},
        {"../replays/four-lifts",
         "1  1.500 s  110 kg  Matti  won, a new record  (record 100 kg, Matti)\n"
         "2  7.000 s  1900 kg  Matti  lost  (record 110 kg, Matti)\n"
         "3  17.000 s  120 kg  Ada \"A\"  won, a new record  (record 110 kg, Matti)\n"
         "4  24.000 s  120 kg  Ada \"A\"  won  (record 120 kg, Ada 'A')\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        const Outcome run = runProgram({"--lifts", sessions + c.session + ".keys", "--dir", "."});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.lifts);
    }

    // A script with no lift says so; a malformed one, and a lift that is not there, are
    // refused before any window is asked for.
    ScratchDirectory::write("none.keys", "0.5 key x\n1 end\n");
    ScratchDirectory::write("bad.keys", "0.5 key x\n0.2 key k\n");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* out;
        const char* err;
    } refusals[] = {
        {{"--lifts", "none.keys", "--dir", "."}, 0, "no lift\n", ""},
        {{"--lifts", "bad.keys"},
         2,
         "",
         "varstapunto: bad.keys:2: time '0.2' goes back before the previous line's\n"},
        {{"--watch", sessions + "midnight.keys", "--lift", "2"},
         2,
         "",
         "has 1 lift; --lift 2 is not one of them\n"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const Outcome run = runProgram(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_TRUE(run.err.ends_with(c.err)) << run.err;
    }
}

}  // namespace
