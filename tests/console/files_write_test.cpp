/*
 * Checks what console::Files writes and when it reaches the disk. Output goes through the
 * recording file system, so a test can look at the single write requests as well as at the
 * finished file. An opened output file takes its place in the directory only when closeAllFiles
 * succeeds; abandonAllFiles, or a close that fails, leaves the earlier file as it was. The tests
 * write a record over an old one, end it in these different ways and then compare contents and
 * directory names.
 */
#include <string>
#include <vector>

#include "files_fixture.h"

namespace {

using files_testing::errorOf;
using files_testing::FilesTest;
using platform::FileFailure;
using platform::FileRequest;

// Two lines and 30 bytes, against the 19 of the record that writeRecord makes, so a file
// overwritten in place would still show old bytes at its end.
const std::string kOldRecord = "2000,\"Vanha\",5\r\nanother line\r\n";

class FileWriting : public FilesTest {
  protected:
    // Leaves number 1 open on purpose: each test chooses whether the record is closed, abandoned
    // or made to fail.
    void writeRecord(const std::string& name) {
        files.openFile(1, name, Mode::Output);
        files.writeNumberItem(1, 150);
        files.writeItemSeparator(1);
        files.writeTextItem(1, "J\x84rvinen");
        files.writeItemSeparator(1);
        files.writeNumberItem(1, 27);
        files.endFileLine(1);
    }
};

TEST_F(FileWriting, RecordLineIsOneWritePerItem) {
    writeRecord("paino.enk");
    files.closeAllFiles();
    // The quotes travel in the same request as their text, while separators and the line end are
    // requests of their own.
    const std::vector<std::string> writes = {"150", ",", "\"J\x84rvinen\"", ",", "27", "\r\n"};
    EXPECT_EQ(recorded.writes, writes);
    EXPECT_EQ(contents("paino.enk"), "150,\"J\x84rvinen\",27\r\n");
}

// Quotes inside the text are not doubled. The two items have no separator between them, so the
// three quotes at the end are the closing one of the first item and the pair of the empty one.
TEST_F(FileWriting, TextGoesOutUnchangedBetweenQuotes) {
    files.openFile(1, "data.txt", Mode::Output);
    files.writeTextItem(1, "a \"b\", c\r\n");
    files.writeTextItem(1, "");
    files.closeAllFiles();
    EXPECT_EQ(contents("data.txt"), "\"a \"b\", c\r\n\"\"\"");
}

TEST_F(FileWriting, WhatIsWrittenReadsBack) {
    // Very large, very small and negative values, and some such as 0.1f with no exact binary form:
    // the decimal text must carry enough digits to give back the same float.
    const float numbers[] = {150, -3, 0.1f, 12.5f, 1e20f, 0.05f, -7.25e-30f};
    // The comma, the trailing space and the line end survive because texts are written in quotes.
    // None of them holds a quote, which would end the item early when read.
    const std::string texts[] = {"J\x84rvinen", "a, b ", "", "rivi\r\nkaksi"};
    files.openFile(1, "data.txt", Mode::Output);
    for (const float number : numbers) {
        files.writeNumberItem(1, number);
        files.writeItemSeparator(1);
    }
    for (const auto& text : texts) {
        files.writeTextItem(1, text);
        files.endFileLine(1);
    }
    files.closeAllFiles();

    files.openFile(1, "data.txt", Mode::Input);
    for (const float number : numbers) {
        EXPECT_EQ(static_cast<float>(files.readNumberItem(1)), number);
    }
    for (const auto& text : texts) {
        EXPECT_EQ(files.readTextItem(1), text);
    }
    // Nothing but the last line end is left, and that does not count as one more empty item.
    EXPECT_EQ(errorOf([&] { files.readTextItem(1); }), 62);
}

TEST_F(FileWriting, NewLineTakesTheOldFilesPlaceOnlyAtClose) {
    put("paino.enk", kOldRecord);
    writeRecord("paino.enk");
    // The whole new record has been written by now, yet the name still leads to the old bytes
    // until the close.
    EXPECT_EQ(contents("paino.enk"), kOldRecord);
    files.closeAllFiles();
    EXPECT_EQ(contents("paino.enk"), "150,\"J\x84rvinen\",27\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"paino.enk"});
}

TEST_F(FileWriting, ErrorStopLeavesTheOldFileWhole) {
    put("paino.enk", kOldRecord);
    writeRecord("paino.enk");
    files.abandonAllFiles();
    EXPECT_EQ(contents("paino.enk"), kOldRecord);
    EXPECT_EQ(names(), std::vector<std::string>{"paino.enk"});
}

TEST_F(FileWriting, FailedWriteLeavesTheOldFileWhole) {
    put("paino.enk", kOldRecord);
    files.openFile(1, "paino.enk", Mode::Output);
    files.writeNumberItem(1, 150);
    // The "150" before this has already gone out, so the abandoned file is a partly written one.
    pc.failNext(FileRequest::Write, FileFailure::DiskFull);
    EXPECT_EQ(errorOf([&] { files.writeItemSeparator(1); }), 61);
    files.abandonAllFiles();
    EXPECT_EQ(contents("paino.enk"), kOldRecord);
    EXPECT_EQ(names(), std::vector<std::string>{"paino.enk"});
}

TEST_F(FileWriting, FailedCloseLeavesTheOldFileWholeAndClosesEveryFile) {
    put("paino.enk", kOldRecord);
    put("other.txt", "1\r\n");
    files.openFile(2, "other.txt", Mode::Input);
    writeRecord("paino.enk");
    // The close stops with 72, but it must still go through both open numbers and leave no
    // unfinished file in the directory.
    pc.failNext(FileRequest::Close, FileFailure::WriteFault);
    EXPECT_EQ(errorOf([&] { files.closeAllFiles(); }), 72);
    EXPECT_EQ(contents("paino.enk"), kOldRecord);
    EXPECT_EQ(names(), (std::vector<std::string>{"other.txt", "paino.enk"}));
    // Both numbers are free again.
    files.openFile(1, "paino.enk", Mode::Input);
    files.openFile(2, "other.txt", Mode::Input);
}

// An existing file keeps the spelling it has on disk, even when its content is replaced under
// another case. Only a new file takes the spelling given to openFile.
TEST_F(FileWriting, NamesAreHandedOverAsWritten) {
    put("PAINO.ENK", kOldRecord);
    writeRecord("paino.enk");  // replaces the file it matches
    files.closeAllFiles();
    writeRecord("Uusi.Txt");  // created with the game's spelling
    files.closeAllFiles();
    EXPECT_EQ(names(), (std::vector<std::string>{"PAINO.ENK", "Uusi.Txt"}));
    EXPECT_EQ(contents("PAINO.ENK"), "150,\"J\x84rvinen\",27\r\n");
}

TEST_F(FileWriting, OnlyTheFirst255CharactersOfANameCount) {
    // The name is cut to 255 characters before it is checked; otherwise the star and question mark
    // after them would stop the open with 64.
    const std::string name(255, 'n');
    files.openFile(1, name + "*?ignored", Mode::Output);
    files.closeAllFiles();
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

TEST_F(FileWriting, EveryOperationIsOneConsoleOperation) {
    put("data.txt", "1,\"a\"\r\n");
    // The order matters: each step needs the state left by the one before, such as the abandon
    // that frees number 1 for the output file. The second closeAllFiles has nothing open and still
    // counts as one operation.
    const std::function<void()> operations[] = {
        [&] { files.openFile(1, "data.txt", Mode::Input); },
        [&] { files.readNumberItem(1); },
        [&] { files.readTextItem(1); },
        [&] { files.abandonAllFiles(); },
        [&] { files.openFile(1, "out.txt", Mode::Output); },
        [&] { files.writeNumberItem(1, 1); },
        [&] { files.writeItemSeparator(1); },
        [&] { files.writeTextItem(1, "a"); },
        [&] { files.endFileLine(1); },
        [&] { files.closeAllFiles(); },
        [&] { files.closeAllFiles(); },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        const int before = pc.operations;
        operations[i]();
        EXPECT_EQ(pc.operations, before + 1);
    }
}

}  // namespace
