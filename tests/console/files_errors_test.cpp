/*
 * Drives console::Files through the fixture's simulated PC and checks the error number that each
 * misused or failing call stops with. Some failures are real ones, set up with names, folders and
 * file modes on disk; the others are armed with pc.failNext just before the call that must meet
 * them. The cases of one test run in order on the same open files, so they also check that a
 * failed call leaves the file numbers and the data as they were. Several tests end with a good
 * read or write, or a look at the directory, for that reason.
 */
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "files_fixture.h"

namespace {

using files_testing::errorOf;
using files_testing::expectErrors;
using files_testing::FilesTest;
using platform::FileFailure;
using platform::FileRequest;

class FileErrors : public FilesTest {};

// Number 1 is open throughout, so 52 for number 2 shows that the check goes by the number given
// and not by whether some file is open.
TEST_F(FileErrors, ReadingOrWritingAClosedNumberIs52) {
    put("data.txt", "1\r\n");
    files.openFile(1, "data.txt", Mode::Input);
    expectErrors({
        {"number", [&] { files.readNumberItem(2); }, 52},
        {"text", [&] { files.readTextItem(2); }, 52},
        {"write number", [&] { files.writeNumberItem(2, 1); }, 52},
        {"write text", [&] { files.writeTextItem(2, "a"); }, 52},
        {"separator", [&] { files.writeItemSeparator(2); }, 52},
        {"line end", [&] { files.endFileLine(2); }, 52},
    });
    // Closing makes number 1 as unusable as number 2, which was never opened.
    files.closeAllFiles();
    EXPECT_EQ(errorOf([&] { files.readNumberItem(1); }), 52);
}

// Number 1 is open for input and number 2 for output, and each call goes to the one that cannot
// serve it. Infinity on an output file stops with 6, so 54 here means the direction is checked
// before the value.
TEST_F(FileErrors, TheWrongDirectionIs54) {
    put("data.txt", "1\r\n");
    files.openFile(1, "data.txt", Mode::Input);
    files.openFile(2, "out.txt", Mode::Output);
    expectErrors({
        {"number from output", [&] { files.readNumberItem(2); }, 54},
        {"text from output", [&] { files.readTextItem(2); }, 54},
        {"number to input", [&] { files.writeNumberItem(1, 1); }, 54},
        {"text to input", [&] { files.writeTextItem(1, "a"); }, 54},
        {"separator to input", [&] { files.writeItemSeparator(1); }, 54},
        {"line end to input", [&] { files.endFileLine(1); }, 54},
        // Not even an unwritable number gets past the direction.
        {"infinity to input",
         [&] { files.writeNumberItem(1, std::numeric_limits<float>::infinity()); }, 54},
    });
}

TEST_F(FileErrors, OpeningAnOpenNumberIs55AndKeepsTheFirstFile) {
    put("data.txt", "1,2\r\n");
    files.openFile(1, "data.txt", Mode::Input);
    expectErrors({
        {"input again", [&] { files.openFile(1, "data.txt", Mode::Input); }, 55},
        {"as output", [&] { files.openFile(1, "out.txt", Mode::Output); }, 55},
    });
    // Reading 1, the first item, shows that the refused opens neither closed the file nor moved
    // its reading position. The missing out.txt shows that the refused output open created
    // nothing.
    EXPECT_EQ(files.readNumberItem(1), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"data.txt"});
}

// The first two cases use number 1, which is already open, and still expect 64 instead of 55. The
// third uses a free number and a name that no file has, and expects 64 instead of 53. So the name
// is judged before both the number and the disk.
TEST_F(FileErrors, BadNamesAre64BeforeAnythingElse) {
    put("data.txt", "1\r\n");
    files.openFile(1, "data.txt", Mode::Input);
    expectErrors({
        {"empty", [&] { files.openFile(1, "", Mode::Input); }, 64},
        {"star", [&] { files.openFile(1, "*.enk", Mode::Output); }, 64},
        {"question mark", [&] { files.openFile(2, "pai?o.enk", Mode::Input); }, 64},
    });
}

TEST_F(FileErrors, SystemFailuresAtOpen) {
    // The folder serves both directory cases. It stays until the end, which is why names() lists
    // it there.
    std::filesystem::create_directory("folder");
    put("readonly.txt", "1\r\n");
    ::chmod("readonly.txt", 0444);
    expectErrors({
        {"missing file", [&] { files.openFile(1, "paino.enk", Mode::Input); }, 53},
        {"missing directory, input", [&] { files.openFile(1, "no/paino.enk", Mode::Input); }, 76},
        {"missing directory, output", [&] { files.openFile(1, "no/paino.enk", Mode::Output); }, 76},
        {"directory as output", [&] { files.openFile(1, "folder", Mode::Output); }, 75},
        {"directory as input", [&] { files.openFile(1, "folder", Mode::Input); }, 75},
        {"read-only file as output", [&] { files.openFile(1, "readonly.txt", Mode::Output); }, 75},
    });
    // One lambda for each direction. The output name does not exist beforehand, so a file left
    // behind by a failed open would show up in names().
    const auto openOutput = [&] { files.openFile(1, "paino.enk", Mode::Output); };
    const auto openInput = [&] { files.openFile(1, "readonly.txt", Mode::Input); };
    // The last case fails a read request, not an open: openFile already fetches the first block,
    // so a bad first block stops the open itself with 72. All the cases use number 1, and one that
    // kept it would make the next stop with 55.
    expectInjectedErrors({
        {"write-protected medium", FileRequest::OpenForWriting, FileFailure::WriteProtected,
         openOutput, 70},
        {"drive not ready", FileRequest::OpenForReading, FileFailure::DriveNotReady, openInput, 71},
        {"first block unreadable", FileRequest::Read, FileFailure::DataError, openInput, 72},
    });
    // None of the failed opens holds the number.
    files.openFile(1, "readonly.txt", Mode::Input);
    EXPECT_EQ(files.readNumberItem(1), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "readonly.txt"}));
}

TEST_F(FileErrors, FailuresWhileReadingAndWriting) {
    // 200 digits with no comma or line end are more than one 128-byte block. The open has read
    // bytes 0 to 127, so readTextItem must request the next block to find the end of the item, and
    // that request is the one that fails.
    put("data.txt", std::string(200, '1'));
    files.openFile(1, "data.txt", Mode::Input);
    files.openFile(2, "out.txt", Mode::Output);
    expectInjectedErrors({
        {"next block unreadable", FileRequest::Read, FileFailure::SectorNotFound,
         [&] { files.readTextItem(1); }, 72},
        {"disk full", FileRequest::Write, FileFailure::DiskFull, [&] { files.endFileLine(2); }, 61},
        {"write fault", FileRequest::Write, FileFailure::WriteFault,
         [&] { files.writeTextItem(2, "x"); }, 72},
    });
    // Values with no decimal form stop with 6, and none of their text reaches the file.
    expectErrors({
        {"infinity", [&] { files.writeNumberItem(2, std::numeric_limits<float>::infinity()); }, 6},
        {"not a number", [&] { files.writeNumberItem(2, std::numeric_limits<float>::quiet_NaN()); },
         6},
    });
    // Number 2 still takes output after five failed calls in this test, three of them on its own
    // file before the two above... the 5 written here is the whole content after the close.
    files.writeNumberItem(2, 5);
    files.closeAllFiles();
    EXPECT_EQ(contents("out.txt"), "5");  // nothing of the failed writes reached the file
}

// The numbers of failures that only another system reports, one through each kind of request.
TEST_F(FileErrors, FailuresOfOtherSystems) {
    put("data.txt", std::string(200, '1'));
    expectInjectedErrors({
        {"insufficient memory at open", FileRequest::OpenForReading,
         FileFailure::InsufficientMemory, [&] { files.openFile(1, "data.txt", Mode::Input); }, 7},
    });
    files.openFile(1, "data.txt", Mode::Input);
    files.openFile(2, "out.txt", Mode::Output);
    // The close has to come last, because it gives up both numbers that the cases before it use.
    expectInjectedErrors({
        {"memory records damaged at a read", FileRequest::Read, FileFailure::InvalidMemoryBlock,
         [&] { files.readTextItem(1); }, 242},
        {"general failure at a write", FileRequest::Write, FileFailure::GeneralFailure,
         [&] { files.writeItemSeparator(2); }, 57},
        {"out of paper at a write", FileRequest::Write, FileFailure::OutOfPaper,
         [&] { files.endFileLine(2); }, 27},
        {"not the same device at the close", FileRequest::Close, FileFailure::NotSameDevice,
         [&] { files.closeAllFiles(); }, 74},
    });
    // Opening number 1 again works only because the close that stopped with 74 freed it all the
    // same.
    files.openFile(1, "data.txt", Mode::Input);
    pc.failNext(FileRequest::Close, FileFailure::InvalidHandle);
    EXPECT_EQ(errorOf([&] { files.closeAllFiles(); }), 51);
}

}  // namespace
