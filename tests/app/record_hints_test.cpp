/*
 * Checks the one-line advice given when the record file cannot be read or was changed by hand, in
 * both the POSIX and the Windows wording. The large table test puts one obstacle at a time in the
 * record's way, asks for the hint, compares its opening and its advice, and clears the obstacle
 * before the next row. Rows that depend on file permissions go through a child process that has
 * given up root. The tests that touch files hold a scratch directory that serves as the current
 * directory, so the bare file names used here land in it.
 */
#include "app/record_hints.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/default_record.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

class RecordHint : public testing::Test {
  protected:
    ScratchDirectory scratch_;
};

// The hint for `place` as the user nobody sees it (run as root, whom nothing stops), or as
// this process's user.
std::optional<std::string> hintAs(bool nobody, const app::RecordPlace& place) {
    // Permission bits do not stop root, so a row about them needs another user. A process that is
    // not root is stopped already and can look directly.
    if (!nobody || ::geteuid() != 0) {
        return app::unreadableRecordHint(place);
    }
    // After the fork the child works on its own copy of memory, so the hint has to come back
    // through a pipe.
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    // The child leaves through _exit, so none of the destructors and exit handlers it inherited
    // from the test run a second time.
    if (child == 0) {
        const passwd* user = ::getpwnam("nobody");
        // The group goes first: once the user is no longer root, setgid would be refused. On
        // failure the child writes nothing.
        if (user == nullptr || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) {
            ::_exit(1);
        }
        const auto hint = app::unreadableRecordHint(place);
        // The leading "+" keeps a hint, even an empty one, apart from "-" for no hint and from the
        // nothing that a failed child sends.
        const std::string text = hint ? "+" + *hint : "-";
        ::_exit(::write(channel[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    // read gives 0 once no write end is left open, which takes both the close above and the
    // child's exit. With the parent's own end still open, this loop would wait for ever.
    for (ssize_t got = 0; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    // A failed child counts as no hint too, so the ASSERT_TRUE on the result stops the test.
    if (text.empty() || text == "-") {
        return std::nullopt;
    }
    return text.substr(1);
}

TEST_F(RecordHint, AHintOnlyWhenTheRecordCannotBeReadSaysWhatIsThereAndWhatHelps) {
    // Others need search permission here; without it, a look as nobody would fail at this
    // directory instead of at the row's own obstacle.
    fs::permissions(scratch_.path(), fs::perms(0755));  // for the looks as nobody
    const struct {
        const char* what;
        std::function<void()> make;
        const char* directory;  // the record's directory in the scratch directory
        // For a missing file, true expects "start the game again" and false a cp command: the game
        // fills the player's own directory, but not one named with --dir.
        bool playersOwn;
        // Set for the rows whose obstacle is a permission.
        bool asNobody;
        const char* says;  // after the record file's path
        const char* advice;
    } cases[] = {
        {"missing", [] {}, ".", false, false, " is missing; ",
         "copy the default record there: cp "},
        {"missing from the player's own", [] {}, ".", true, false, " is missing; ",
         "start the game again: it puts the default record there"},
        {"a directory", [] { fs::create_directory("paino.enk"); }, ".", false, false,
         " is a directory, not a file; move it away (mv ",
         "paino.enk.old): then copy the default record there: cp "},
        {"empty", [] { ScratchDirectory::write("paino.enk", ""); }, ".", true, false, " is empty; ",
         "remove it: the next start puts the default record there"},
        {"in upper case and empty", [] { ScratchDirectory::write("PAINO.ENK", ""); }, ".", false,
         false, " is empty; ", "cp "},
        {"a link to a file on a drive not mounted",
         [] { fs::create_symlink("/media/usb/paino.enk", "paino.enk"); }, ".", true, false,
         " is a link to /media/usb/paino.enk, which is missing",
         "mount or restore it, or remove the link: the next start puts the default record there"},
        {"a link in a loop", [] { fs::create_symlink("paino.enk", "paino.enk"); }, ".", false,
         false, " is a link that leads round in a loop; ",
         "remove it: then copy the default record there: cp "},
        {"a FIFO", [] { ::mkfifo("paino.enk", 0644); }, ".", true, false,
         " is not a regular file; ", "remove it: the next start puts the default record there"},
        {"a file the player may not read",
         [] {
             ScratchDirectory::write("paino.enk", "100,\"Matti\",15707\r\n");
             // With no bits at all, the file is closed to its owner in an ordinary run and to
             // nobody when root has made it.
             fs::permissions("paino.enk", fs::perms::none);
         },
         ".", false, true, " cannot be read (the player may not read it); ", "chmod u+rw "},
        {"a file as the directory, as --dir /etc/passwd gives",
         [] { ScratchDirectory::write("passwd", "root:x:0:0\n"); }, "passwd", false, false,
         " can't be reached: ", "passwd is a file, not a directory; --dir names the directory"},
        {"a missing directory", [] {}, "gone", false, false, " is missing: there is no directory ",
         "; make it and copy the default record there: mkdir -p "},
        {"a link to a missing directory as the data directory",
         [] { fs::create_symlink("/media/usb/varstapunto", "data"); }, "data", true, false,
         " can't be reached: ", "data is a link to /media/usb/varstapunto, which is missing"},
        {"a data directory in a loop", [] { fs::create_symlink("data", "data"); }, "data", true,
         false, " can't be reached: ", "data is a link that leads round in a loop; remove it"},
        {"a data directory of mode 0000",
         [] {
             fs::create_directory("data");
             const passwd* user = ::getpwnam("nobody");
             // Under root the directory is handed to nobody, so the child that looks at it is its
             // owner, as the user of an ordinary run already is. The advice to use chmod u+rwx
             // fits an owner.
             if (::geteuid() == 0 && user != nullptr) {
                 EXPECT_EQ(::chown("data", user->pw_uid, user->pw_gid), 0);
             }
             fs::permissions("data", fs::perms::none);
         },
         "data", true, true, " can't be read: the player may not open the directory ",
         "(Permission denied); give it back to the player: chmod u+rwx "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Normalising "/tmp/x/." leaves "/tmp/x/", with a slash at the end. The parent_path calls
        // below turn that into "/tmp/x", so the "." rows and the named directories yield the same
        // form of path.
        const fs::path directory = (scratch_.path() / c.directory).lexically_normal();
        const fs::path record = (directory / "paino.enk").lexically_normal();
        const auto hint = hintAs(
            c.asNobody, {directory.string().ends_with("/") ? directory.parent_path() : directory,
                         c.playersOwn});
        ASSERT_TRUE(hint.has_value());
        // rfind with position 0 can match at the very start alone, so 0 means that the hint begins
        // with this text.
        EXPECT_EQ(
            hint->rfind("varstapunto: the record file " +
                            (fs::path(directory.string().ends_with("/") ? directory.parent_path()
                                                                        : directory) /
                             "paino.enk")
                                .string() +
                            c.says,
                        0),
            0u)
            << *hint;
        EXPECT_NE(hint->find(c.advice), std::string::npos) << *hint;
        EXPECT_EQ(hint->find('\n'), std::string::npos);
        for (const char* made : {"paino.enk", "PAINO.ENK", "passwd", "data"}) {
            std::error_code ignored;
            // An ordinary user cannot list a directory of mode 0000, so its bits come back before
            // remove_all. Errors are ignored because a row makes just some of these names, and a
            // link may lead nowhere.
            fs::permissions(made, fs::perms::owner_all, ignored);
            fs::remove_all(made, ignored);
        }
    }
    // A readable record gives no hint, even under a name in mixed case.
    ScratchDirectory::write("Paino.Enk", testing_support::kDefaultRecord);
    EXPECT_EQ(app::unreadableRecordHint({scratch_.path(), false}), std::nullopt);
}

TEST(TamperedRecordHint, ARecordChangedByHandSaysHowToStartAfresh) {
    EXPECT_EQ(app::tamperedRecordHint({"/home/a/.local/share/varstapunto", true}),
              "varstapunto: the record file /home/a/.local/share/varstapunto/paino.enk was changed "
              "by hand; to start afresh, remove it: the next start puts the default record there");
    // The cp command also names the default record, whose path depends on where the tests run, so
    // just the two ends of this hint are compared.
    const std::string elsewhere = app::tamperedRecordHint({"/srv/my games", false});
    EXPECT_TRUE(
        elsewhere.starts_with("varstapunto: the record file /srv/my games/paino.enk was "
                              "changed by hand; to start afresh, copy the default record "
                              "over it: cp "))
        << elsewhere;
    // The space calls for quotes, and the slash inside them marks the target as a directory.
    EXPECT_TRUE(elsewhere.ends_with(" '/srv/my games/'")) << elsewhere;
}

TEST_F(RecordHint, AHintShowsTheControlBytesOfAPathEscaped) {
    const struct {
        const char* name;
        const char* shown;  // in the message and in the command, in the shell's escapes
    } cases[] = {
        {"esc\x1b]0;x\x07", "esc\\x1B]0;x\\x07"},
        {"evil\xE2\x80\xAEsyek.'\\", "evil\\u202Esyek.\\x27\\x5C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The directory is not created, so each hint is the one with the mkdir command.
        const fs::path directory = scratch_.path() / c.name;
        const auto hint = app::unreadableRecordHint({directory, false});
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(hint->find_first_of("\x1b\x07"), std::string::npos) << *hint;
        EXPECT_EQ(hint->find("\xE2\x80\xAE"), std::string::npos) << *hint;
        // The shell turns the escapes inside $'...' back into bytes, so the command still names
        // the real directory. A quote becomes \x27 and a backslash \x5C, because bare they would
        // end the word or start an escape.
        EXPECT_NE(hint->find("mkdir -p $'" + scratch_.path().string() + "/" + c.shown + "'"),
                  std::string::npos)
            << *hint;
    }
    // In the sentence itself the path is escaped too, but without the shell's quotes.
    const auto hint = app::unreadableRecordHint({scratch_.path() / "esc\x1b]0;x\x07", false});
    EXPECT_NE(hint->find("esc\\x1B]0;x\\x07/paino.enk is missing: there is no directory"),
              std::string::npos)
        << *hint;
}

TEST(HintWords, APathIsOneWordOfEachHostsCommandLine) {
    const struct {
        const app::HintWords& words;
        const char* path;
        const char* word;
    } cases[] = {
        {app::posixHintWords(), "/home/a/paino.enk", "/home/a/paino.enk"},
        {app::posixHintWords(), "/srv/my games", "'/srv/my games'"},
        {app::windowsHintWords(), "C:\\Games\\paino.enk", "C:\\Games\\paino.enk"},
        {app::windowsHintWords(), "C:\\My Games\\M\xC3\xA4ki", "\"C:\\My Games\\M\xC3\xA4ki\""},
        {app::windowsHintWords(), "C:\\evil\xE2\x80\xAEsyek", "\"C:\\evil\\u202Esyek\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.words.word(c.path), c.word);
    }
}

TEST(HintWords, OnWindowsEveryHintSpeaksOfExplorerAndItsCommandPrompt) {
    const testing_support::ScratchDirectory scratch;
    const auto& windows = app::windowsHintWords();
    fs::create_directory("folder");
    // A directory in the record's place gets the advice to move it away, hence the "move "
    // expected third.
    fs::create_directory("folder/paino.enk");
    const std::string hints[] = {
        app::unreadableRecordHint({scratch.path() / "missing place", false}, windows).value(),
        app::unreadableRecordHint({scratch.path(), false}, windows).value(),
        app::unreadableRecordHint({scratch.path() / "folder", false}, windows).value(),
        app::tamperedRecordHint({scratch.path(), false}, windows),
        windows.giveBackFile("C:\\Users\\a\\paino.enk"),
        windows.giveBackDirectory("C:\\Users\\a"),
    };
    // Matched to `hints` by index, so both lists need the same order and length.
    const char* expected[] = {"mkdir \"", "copy /y ", "move ", "copy /y ", "Explorer", "Explorer"};
    for (std::size_t i = 0; i < std::size(hints); ++i) {
        SCOPED_TRACE(hints[i]);
        EXPECT_NE(hints[i].find(expected[i]), std::string::npos);
        for (const char* posix : {"chmod", "cp ", "mv ", "mkdir -p", "'/"}) {
            EXPECT_EQ(hints[i].find(posix), std::string::npos) << posix;
        }
    }
}

}  // namespace
