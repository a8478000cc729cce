/*
 * Checks how the player's data directory is chosen from the environment and how a record file is
 * seeded there from a default one. Both functions report failure as text: the choice returns
 * either a path or a message, the seeding returns nothing or an error. The seeding tests share a
 * fixture with a scratch directory that holds a default record, and they look at the directory
 * itself afterwards, counting its entries to catch temporary files left behind. One of them kills
 * a seeding halfway in a child process and then seeds again.
 */
#include "app/data_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "support/default_record.h"
#include "support/environment.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::environmentOf;
using testing_support::ScratchDirectory;

using testing_support::kDefaultRecord;

// Each row gives a whole environment, so a variable that a row leaves out counts as unset. An
// empty or relative XDG_DATA_HOME falls back to HOME, as an unset one does.
TEST(PlayerDataDirectory, FollowsTheXdgRules) {
    const struct {
        const char* why;
        std::map<std::string, std::string> environment;
        const char* directory;
    } cases[] = {
        {"set", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/varstapunto"},
        {"unset", {{"HOME", "/home/p"}}, "/home/p/.local/share/varstapunto"},
        {"empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/varstapunto"},
        {"relative, so ignored",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/varstapunto"},
        {"set, with no HOME", {{"XDG_DATA_HOME", "/data"}}, "/data/varstapunto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto directory = app::playerDataDirectory(environmentOf(c.environment));
        // Stops before std::get, which throws when the variant holds the message instead of the
        // path.
        ASSERT_TRUE(std::holds_alternative<fs::path>(directory));
        EXPECT_EQ(std::get<fs::path>(directory), c.directory);
    }
}

// The three environments are nothing set, an empty HOME, and both variables relative. None gives
// an absolute path, so the answer is the variant's message, which has to name both variables.
TEST(PlayerDataDirectory, WithoutAnAbsoluteHomeSaysWhatIsMissing) {
    for (const auto& environment : {std::map<std::string, std::string>{},
                                    {{"HOME", ""}},
                                    {{"HOME", "home"}, {"XDG_DATA_HOME", "data"}}}) {
        const auto directory = app::playerDataDirectory(environmentOf(environment));
        ASSERT_TRUE(std::holds_alternative<std::string>(directory));
        EXPECT_NE(std::get<std::string>(directory).find("XDG_DATA_HOME nor HOME"),
                  std::string::npos);
    }
}

class SeedRecord : public testing::Test {
  protected:
    // Runs after the members are built, so the scratch directory is there by now. The bare name
    // "default.enk" and the path in defaultRecord_ mean the same file.
    SeedRecord() { ScratchDirectory::write("default.enk", kDefaultRecord); }
    ScratchDirectory scratch_;
    // Must stay declared below scratch_: members are built in order of declaration, and this one
    // asks scratch_ for its path.
    const fs::path defaultRecord_ = scratch_.path() / "default.enk";
};

TEST_F(SeedRecord, AMissingDirectoryIsMadeThePlayersAloneWithTheDefaultRecord) {
    const fs::path directory = scratch_.path() / "share" / "varstapunto";
    EXPECT_EQ(app::seedRecord(directory, defaultRecord_), std::nullopt);
    EXPECT_EQ(ScratchDirectory::read(directory / "paino.enk"), kDefaultRecord);
    // Neither "share" nor "varstapunto" existed before, so the parent made on the way must be as
    // private as the directory itself.
    for (const fs::path& made : {directory, directory.parent_path()}) {
        struct stat status {};
        ASSERT_EQ(::stat(made.c_str(), &status), 0);
        // The mask drops the file type bits of st_mode and leaves the permissions: 0700 is
        // everything for the owner, nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
    }
    // Nothing else is left there.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
}

TEST_F(SeedRecord, AnExistingRecordIsNeverReplaced) {
    const fs::path directory = scratch_.path() / "data";
    fs::create_directory(directory);
    // The record counts as present in any of these spellings. Each file is removed before the next
    // round, so a count of one entry shows that no second record was added beside it under another
    // spelling.
    for (const char* name : {"paino.enk", "PAINO.ENK", "Paino.Enk"}) {
        SCOPED_TRACE(name);
        ScratchDirectory::write(directory / name, "2000,\"Pekka\",0\r\n");
        EXPECT_EQ(app::seedRecord(directory, defaultRecord_), std::nullopt);
        EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
        EXPECT_EQ(ScratchDirectory::read(directory / name), "2000,\"Pekka\",0\r\n");
        fs::remove(directory / name);
    }
    // Not even an empty one, or one the player may not read.
    ScratchDirectory::write(directory / "paino.enk", "");
    // With no permissions the file cannot be opened by an ordinary user, so the seeding has to
    // notice it without reading it. The read permission comes back below just so the test can look
    // inside.
    fs::permissions(directory / "paino.enk", fs::perms::none);
    EXPECT_EQ(app::seedRecord(directory, defaultRecord_), std::nullopt);
    fs::permissions(directory / "paino.enk", fs::perms::owner_read);
    EXPECT_EQ(ScratchDirectory::read(directory / "paino.enk"), "");
}

TEST_F(SeedRecord, ALinkToAMissingRecordStaysAsItIs) {
    // A record on a drive that is not mounted: the game's open finds no file, but the seeding
    // must not put the default record in place of the link.
    const fs::path directory = scratch_.path() / "data";
    fs::create_directory(directory);
    const fs::path target = scratch_.path() / "unmounted" / "paino.enk";
    fs::create_symlink(target, directory / "paino.enk");
    app::seedRecord(directory, defaultRecord_);  // what the start then says is not this test's
    // is_symlink looks at the link itself, while exists follows it: together they show that the
    // link was neither replaced nor written through.
    EXPECT_TRUE(fs::is_symlink(directory / "paino.enk"));
    EXPECT_EQ(fs::read_symlink(directory / "paino.enk"), target);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
}

TEST_F(SeedRecord, FailuresNameWhatFailed) {
    // Bare names land in the scratch directory, where the rows below find them as "file" and
    // "unmounted".
    ScratchDirectory::write("file", "");
    fs::create_symlink("/media/usb/varstapunto", "unmounted");
    // The rows fail at different steps: the source is missing, the directory's name is taken by a
    // plain file, its parent is a plain file so nothing can be made below it, and its name is a
    // link that leads nowhere.
    const struct {
        fs::path directory;
        fs::path defaultRecord;
        const char* message;
    } cases[] = {
        {scratch_.path() / "new", scratch_.path() / "missing.enk",
         "cannot read the default record"},
        {scratch_.path() / "file", defaultRecord_, "is not a directory"},
        {scratch_.path() / "file" / "below", defaultRecord_, "cannot create the directory"},
        {scratch_.path() / "unmounted", defaultRecord_,
         "unmounted is a link to /media/usb/varstapunto, which is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        const auto error = app::seedRecord(c.directory, c.defaultRecord);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
    // A failed seed leaves no file behind.
    EXPECT_FALSE(fs::exists(scratch_.path() / "new" / "paino.enk"));
    // The directory "new" was made before the copy failed, and it stays. It must be empty, so a
    // temporary file under any name would show here.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(scratch_.path() / "new"), fs::directory_iterator()),
        0);
}

TEST_F(SeedRecord, ACopyCutShortByAKillGoesAtTheNextStart) {
    // A default record that is a FIFO with nothing in it holds the seeding up in the middle
    // of its copy.
    const fs::path directory = scratch_.path() / "data";
    fs::create_directory(directory);
    ASSERT_EQ(::mkfifo("slow.enk", 0600), 0);
    // Held open until the child is dead: with a writer present, a read of the empty FIFO waits
    // instead of seeing the end of the file.
    const int writer = ::open("slow.enk", O_RDWR);  // so that opening it to read doesn't wait
    ASSERT_GE(writer, 0);
    const pid_t seeding = ::fork();
    if (seeding == 0) {
        // The child seeds and leaves by _exit, which runs no destructors, so it would not clear
        // away the scratch directory that the parent still uses.
        app::seedRecord(directory, scratch_.path() / "slow.enk");
        ::_exit(0);
    }
    // Its temporary file is there while it waits for the copy's source.
    for (int look = 0; look < 100'000 && fs::is_empty(directory); ++look) {
        ::usleep(100);
    }
    ::kill(seeding, SIGKILL);
    ::waitpid(seeding, nullptr, 0);
    ::close(writer);
    // The wait above is bounded, 100'000 looks of 100 microseconds or about ten seconds, so a
    // seeding that never makes its file fails here instead of hanging. It also shows that the kill
    // left something to sweep.
    ASSERT_FALSE(fs::is_empty(directory));

    // The next start's first look at the record sweeps the file away, and seeds afresh.
    EXPECT_EQ(app::seedRecord(directory, defaultRecord_), std::nullopt);
    EXPECT_EQ(ScratchDirectory::read(directory / "paino.enk"), kDefaultRecord);
    // One entry, the record: the leftover of the killed copy is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
}

// The record that the program finds by itself has to match, byte for byte, the one that the tests
// carry.
TEST(DefaultRecordFile, InABuildTreeIsTheSourceTreesValidRecord) {
    const fs::path record = app::defaultRecordFile();
    EXPECT_EQ(record.filename(), "paino.enk");
    EXPECT_EQ(ScratchDirectory::read(record), kDefaultRecord);
}

}  // namespace
