/*
 * Checks that creating a file and moving one to a free name never touch what is already at the
 * target. Both tests fill a scratch directory with different kinds of entries, try the call on
 * them, then try a missing directory and a name that is free. The listing at the end shows that
 * nothing else was left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDirectory;

TEST(NewFile, IsMadeAtTheNameOrNotAtAllWhateverIsThere) {
    const ScratchDirectory directory;
    ScratchDirectory::write("victim", "precious");
    fs::permissions("victim", fs::perms(0444));
    fs::create_symlink("victim", "link");
    // A link to nothing still occupies its name, although fs::exists, which follows links, says
    // false for it.
    fs::create_symlink("nowhere", "dangling");
    fs::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);  // an open for writing would wait for a reader
    for (const char* name : {"victim", "link", "dangling", "folder", "fifo", "/dev/null"}) {
        SCOPED_TRACE(name);
        const auto made = platform::host::createNewFile(name);
        EXPECT_EQ(made.file, nullptr);
        EXPECT_TRUE(made.exists);
        EXPECT_EQ(made.refusal, "File exists");
    }
    EXPECT_EQ(ScratchDirectory::read("victim"), "precious");
    // Had the creation followed the dangling link, its target would now exist.
    EXPECT_FALSE(fs::exists("nowhere"));

    const auto missing = platform::host::createNewFile("missing/new");
    EXPECT_EQ(missing.file, nullptr);
    // A missing parent directory is a refusal, but not a taken name, so callers can tell the two
    // apart.
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.refusal, "No such file or directory");

    const auto made = platform::host::createNewFile("new");
    // The checks below write through this pointer, so a null one must end the test here.
    ASSERT_NE(made.file, nullptr);
    EXPECT_GE(std::fputs("shot", made.file), 0);
    EXPECT_EQ(std::fclose(made.file), 0);
    EXPECT_EQ(ScratchDirectory::read("new"), "shot");
    EXPECT_EQ(directory.names(),
              (std::vector<std::string>{"dangling", "fifo", "folder", "link", "new", "victim"}));
}

TEST(MoveToFreeName, TakesOnlyANameThatNothingIsAtAndSaysWhenOneIsTaken) {
    const ScratchDirectory directory;
    ScratchDirectory::write("victim", "precious");
    fs::create_symlink("victim", "link");
    fs::create_symlink("nowhere", "dangling");
    fs::create_directory("folder");
    ScratchDirectory::write("shot", "picture");
    for (const char* name : {"victim", "link", "dangling", "folder"}) {
        SCOPED_TRACE(name);
        const auto moved = platform::host::moveToFreeName("shot", name);
        EXPECT_TRUE(moved.taken);
        // A taken name is reported by the flag alone and leaves the reason empty; other failures
        // give a reason and leave the flag unset.
        EXPECT_EQ(moved.refusal, "");
        EXPECT_FALSE(moved.moved());
    }
    EXPECT_EQ(ScratchDirectory::read("victim"), "precious");
    EXPECT_FALSE(fs::exists("nowhere"));

    const auto missing = platform::host::moveToFreeName("shot", "missing/shot");
    EXPECT_FALSE(missing.taken);
    EXPECT_EQ(missing.refusal, "No such file or directory");

    // Moved while still open: what is written after goes on under the new name.
    std::FILE* open = std::fopen("shot", "a");
    // The stream follows the file and not its name, so the text appended after the move must
    // arrive in "free".
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(platform::host::moveToFreeName("shot", "free").moved());
    EXPECT_GE(std::fputs(" and more", open), 0);
    EXPECT_EQ(std::fclose(open), 0);
    EXPECT_EQ(ScratchDirectory::read("free"), "picture and more");
    EXPECT_EQ(directory.names(),
              (std::vector<std::string>{"dangling", "folder", "free", "link", "victim"}));
}

}  // namespace
