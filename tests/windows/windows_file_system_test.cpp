/*
 * Runs the Windows file system on real files in a scratch directory. Most tests go through two
 * helpers: one opens, reads and closes a file, the other opens, writes and closes with or without
 * a commit. What a save did is then checked on disk apart from the class, by the file's bytes and
 * the directory's names. A write goes to a temporary file until its close, so many tests also
 * check which names are left.
 */
#include "platform/windows/windows_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace {

using platform::FileFailure;
using platform::FileHandle;
using platform::windows::WindowsFileSystem;
using testing_support::ScratchDirectory;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Reads in pieces of 4 bytes, so longer texts also test the moving offset: the 19-byte record
// comes as four pieces of 4 and one of 3 if each read fills the buffer. A read of 0 bytes ends the
// loop, and so does a failed one, which then shows as a text cut short.
std::string readAll(WindowsFileSystem& files, const std::string& name) {
    const auto in = files.openForReading(name);
    EXPECT_TRUE(in.ok()) << name;
    std::string text;
    std::array<std::uint8_t, 4> buffer{};
    for (std::uint64_t at = 0;;) {
        const auto got = files.read(in.value, at, buffer);
        if (!got.ok() || got.value == 0) {
            break;
        }
        text.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.value));
        at += got.value;
    }
    files.close(in.value, false);
    return text;
}

// Gives the failure of the open or else that of the close, so a caller can't tell at which of the
// two a save was refused. With `commit` false the written text is thrown away.
FileFailure save(WindowsFileSystem& files, const std::string& name, const std::string& text,
                 bool commit = true) {
    const auto out = files.openForWriting(name);
    if (!out.ok()) {
        return out.failure;
    }
    EXPECT_EQ(files.write(out.value, bytesOf(text)).value, text.size());
    return files.close(out.value, commit);
}

TEST(WindowsFiles, FindsAFileWhateverTheCaseAndReadsAtOffsets) {
    const ScratchDirectory directory;
    ScratchDirectory::write("Paino.Enk", "100,\"Matti\",15707\r\n");
    WindowsFileSystem files;
    for (const char* name : {"paino.enk", "PAINO.ENK", "Paino.Enk"}) {
        EXPECT_EQ(readAll(files, name), "100,\"Matti\",15707\r\n") << name;
    }
    const auto in = files.openForReading("paino.enk");
    std::array<std::uint8_t, 5> buffer{};
    // The first four bytes are "100,", so offset 4 starts at the quotation mark.
    EXPECT_EQ(files.read(in.value, 4, buffer).value, 5u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "\"Matt");
    // Past the end of the file a read gives 0 bytes, which is what readAll stops on.
    EXPECT_EQ(files.read(in.value, 99, buffer).value, 0u);
    files.close(in.value, false);
}

TEST(WindowsFiles, ReplacesTheOldFileOnlyOnCommitAndLeavesNoTemporaryFile) {
    const ScratchDirectory directory;
    ScratchDirectory::write("PAINO.ENK", "old");
    WindowsFileSystem files;
    // Throwing a write away is no failure: the close still gives None, and the old text stays.
    EXPECT_EQ(save(files, "paino.enk", "thrown away", false), FileFailure::None);
    EXPECT_EQ(ScratchDirectory::read("PAINO.ENK"), "old");
    EXPECT_EQ(save(files, "paino.enk", "new"), FileFailure::None);
    EXPECT_EQ(readAll(files, "paino.enk"), "new");
    EXPECT_EQ(directory.names(), std::vector<std::string>{"PAINO.ENK"});  // its own spelling
    EXPECT_EQ(save(files, "Uusi.txt", "1"), FileFailure::None);
    EXPECT_EQ(directory.names(), (std::vector<std::string>{"PAINO.ENK", "Uusi.txt"}));
}

TEST(WindowsFiles, StaleTemporaryFilesGoAtTheNextOpenButNotOneStillHeld) {
    const ScratchDirectory directory;
    ScratchDirectory::write(".varstapunto-99999-1.tmp", "left by a kill");
    ScratchDirectory::write("other.tmp", "not ours");
    WindowsFileSystem files;
    // A second file system in the same process, so the held temporary file belongs to another
    // object than the one that sweeps.
    WindowsFileSystem other;
    const auto held = other.openForWriting("a.txt");
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(save(files, "b.txt", "b"), FileFailure::None);
    const auto names = directory.names();
    // a.txt is not among them: it appears only when its handle is closed with a commit.
    EXPECT_EQ(names.size(), 3u);  // b.txt, other.tmp and the held one
    EXPECT_EQ(std::count(names.begin(), names.end(), ".varstapunto-99999-1.tmp"), 0);
    EXPECT_EQ(other.close(held.value, true), FileFailure::None);
    EXPECT_EQ(ScratchDirectory::read("a.txt"), "");
}

TEST(WindowsFiles, TheSweepIsOfTheSavedFilesDirectoryAndOfWindowsOwnLeftovers) {
    const ScratchDirectory directory;
    std::filesystem::create_directory("place");
    // Besides the program's own temporary names, those of "rf" with one or four hexadecimal digits
    // go, in either case; with no digits, five digits or other letters they stay.
    const struct {
        const char* name;
        bool swept;
    } cases[] = {
        {".varstapunto-99999-1.tmp", true},
        {"rf1A2B.tmp", true},  // the old file that a replacement of Windows' moved aside
        {"RF9.TMP", true},
        {"rfzz.tmp", false},
        {"rf12345.tmp", false},
        {"rf.tmp", false},
        {"other.tmp", false},
        {".varstapunto-x-1.tmp", false},
    };
    // The same names go into both directories, so a sweep of the wrong one would show.
    for (const auto& c : cases) {
        ScratchDirectory::write(std::string("place\\") + c.name, "left");
        ScratchDirectory::write(c.name, "in the current directory, not the saved file's");
    }
    WindowsFileSystem files((directory.path() / "place").string());
    EXPECT_EQ(save(files, "paino.enk", "new"), FileFailure::None);
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::exists(std::string("place\\") + c.name), !c.swept) << c.name;
        EXPECT_TRUE(std::filesystem::exists(c.name)) << c.name;
    }
}

TEST(WindowsFiles, AReadOnlyFileIsRefusedAndStaysReadOnly) {
    const ScratchDirectory directory;
    ScratchDirectory::write("paino.enk", "old");
    ASSERT_TRUE(::SetFileAttributesW(L"paino.enk", FILE_ATTRIBUTE_READONLY));
    WindowsFileSystem files;
    EXPECT_EQ(save(files, "paino.enk", "new"), FileFailure::AccessDenied);
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "old");
    EXPECT_NE(::GetFileAttributesW(L"paino.enk") & FILE_ATTRIBUTE_READONLY, 0u);
    ASSERT_TRUE(files.lastWriteFailure().has_value());
    EXPECT_NE(files.lastWriteFailure()->find("read-only"), std::string::npos);
    // The exact list shows that the refused save left no temporary file behind.
    EXPECT_EQ(directory.names(), std::vector<std::string>{"paino.enk"});
    ::SetFileAttributesW(L"paino.enk", FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFiles, AFileHeldByAnotherProgramIsInUse) {
    const ScratchDirectory directory;
    ScratchDirectory::write("paino.enk", "old");
    // Another program's handle that shares nothing.
    const HANDLE held = ::CreateFileW(L"paino.enk", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without this handle the file would be free and the checks below would mean nothing.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WindowsFileSystem files;
    EXPECT_EQ(files.openForReading("paino.enk").failure, FileFailure::SharingViolation);
    // Only that the save fails is checked, not with which failure.
    EXPECT_NE(save(files, "paino.enk", "new"), FileFailure::None);
    ::CloseHandle(held);
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "old");
    EXPECT_EQ(directory.names(), std::vector<std::string>{"paino.enk"});
}

TEST(WindowsFiles, RefusesWhatCannotBeOpenedWithItsKind) {
    const ScratchDirectory directory;
    std::filesystem::create_directory("folder");
    WindowsFileSystem files;
    // A missing file and a missing directory on the way to it are told apart, and a directory
    // can't be read as a file.
    const struct {
        const char* name;
        FileFailure reading;
    } cases[] = {
        {"missing.txt", FileFailure::FileNotFound},
        {"nowhere\\missing.txt", FileFailure::PathNotFound},
        {"folder", FileFailure::AccessDenied},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.openForReading(c.name).failure, c.reading) << c.name;
    }
    EXPECT_EQ(files.openForWriting("nowhere\\new.txt").failure, FileFailure::PathNotFound);
    ASSERT_TRUE(files.lastWriteFailure().has_value());
    EXPECT_NE(files.lastWriteFailure()->find("new.txt"), std::string::npos);
}

TEST(WindowsFiles, RejectsHandlesItDidNotGive) {
    const ScratchDirectory directory;
    ScratchDirectory::write("in.txt", "x");
    WindowsFileSystem files;
    const auto in = files.openForReading("in.txt");
    const auto out = files.openForWriting("out.txt");
    std::array<std::uint8_t, 1> buffer{};
    // A handle works only in the direction it was opened for, though both were given by this same
    // object.
    EXPECT_EQ(files.read(out.value, 0, buffer).failure, FileFailure::InvalidHandle);
    EXPECT_EQ(files.write(in.value, buffer).failure, FileFailure::InvalidHandle);
    EXPECT_EQ(files.close(77, false), FileFailure::InvalidHandle);
    // The refused calls above did no harm to the two real handles: both still close normally.
    EXPECT_EQ(files.close(in.value, false), FileFailure::None);
    EXPECT_EQ(files.close(out.value, false), FileFailure::None);
}

TEST(WindowsFiles, AFileInAnotherDirectoryIsFoundThere) {
    const ScratchDirectory directory;
    std::filesystem::create_directory("place");
    ScratchDirectory::write("place\\paino.enk", "there");
    // Names are looked up in the directory given here, while ScratchDirectory's own calls need the
    // "place\\" before the name.
    WindowsFileSystem files((directory.path() / "place").string());
    EXPECT_EQ(readAll(files, "PAINO.ENK"), "there");
    EXPECT_EQ(save(files, "paino.enk", "new there"), FileFailure::None);
    EXPECT_EQ(ScratchDirectory::read("place\\paino.enk"), "new there");
}

}  // namespace
