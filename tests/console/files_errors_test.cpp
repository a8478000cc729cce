#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "files_fixture.h"

namespace {

using files_testing::errorOf;
using files_testing::FilesTest;
using platform::FileFailure;
using platform::FileRequest;

struct ErrorCase {
    const char* what;
    std::function<void()> action;
    int errorNumber;
};

void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.action), c.errorNumber);
    }
}

class FileErrors : public FilesTest {};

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
    files.closeAllFiles();
    EXPECT_EQ(errorOf([&] { files.readNumberItem(1); }), 52);
}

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
    EXPECT_EQ(files.readNumberItem(1), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"data.txt"});
}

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
        {"write-protected medium",
         [&] {
             pc.failNext(FileRequest::OpenForWriting, FileFailure::WriteProtected);
             files.openFile(1, "paino.enk", Mode::Output);
         },
         70},
        {"drive not ready",
         [&] {
             pc.failNext(FileRequest::OpenForReading, FileFailure::DriveNotReady);
             files.openFile(1, "readonly.txt", Mode::Input);
         },
         71},
        {"first block unreadable",
         [&] {
             pc.failNext(FileRequest::Read, FileFailure::DataError);
             files.openFile(1, "readonly.txt", Mode::Input);
         },
         72},
    });
    // None of the failed opens holds the number.
    files.openFile(1, "readonly.txt", Mode::Input);
    EXPECT_EQ(files.readNumberItem(1), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "readonly.txt"}));
}

TEST_F(FileErrors, FailuresWhileReadingAndWriting) {
    put("data.txt", std::string(200, '1'));
    files.openFile(1, "data.txt", Mode::Input);
    files.openFile(2, "out.txt", Mode::Output);
    expectErrors({
        {"next block unreadable",
         [&] {
             pc.failNext(FileRequest::Read, FileFailure::SectorNotFound);
             files.readTextItem(1);
         },
         72},
        {"disk full",
         [&] {
             pc.failNext(FileRequest::Write, FileFailure::DiskFull);
             files.endFileLine(2);
         },
         61},
        {"write fault",
         [&] {
             pc.failNext(FileRequest::Write, FileFailure::WriteFault);
             files.writeTextItem(2, "x");
         },
         72},
        {"infinity", [&] { files.writeNumberItem(2, std::numeric_limits<float>::infinity()); }, 6},
        {"not a number", [&] { files.writeNumberItem(2, std::numeric_limits<float>::quiet_NaN()); },
         6},
    });
    files.writeNumberItem(2, 5);
    files.closeAllFiles();
    EXPECT_EQ(contents("out.txt"), "5");  // nothing of the failed writes reached the file
}

TEST(FileErrorNumbers, EveryKindOfFailureHasItsNumber) {
    using enum FileFailure;
    const std::pair<FileFailure, int> table[] = {
        {None, 0},
        {FileNotFound, 53},
        {NoMoreFiles, 53},
        {PathNotFound, 76},
        {TooManyOpenFiles, 67},
        {AccessDenied, 75},
        {InvalidFunction, 75},
        {RemoveCurrentDirectory, 75},
        {SharingViolation, 70},
        {LockViolation, 70},
        {WriteProtected, 70},
        {NotSameDevice, 74},
        {InvalidDrive, 68},
        {UnitNotRecognised, 68},
        {DriveNotReady, 71},
        {DataError, 72},
        {SeekError, 72},
        {MediaTypeNotRecognised, 72},
        {SectorNotFound, 72},
        {ReadFault, 72},
        {WriteFault, 72},
        {GeneralFailure, 57},
        {OutOfPaper, 27},
        {InsufficientMemory, 7},
        {MemoryRecordsDamaged, 242},
        {InvalidMemoryBlock, 242},
        {InvalidEnvironment, 242},
        {InvalidHandle, 51},
        {InvalidFormat, 51},
        {InvalidAccessCode, 51},
        {InvalidData, 51},
        {CommandNotRecognised, 51},
        {BadRequestLength, 51},
        {DiskFull, 61},
        {Other, 75},
    };
    ASSERT_EQ(std::size(table), static_cast<std::size_t>(Other) + 1);
    for (const auto& [failure, number] : table) {
        SCOPED_TRACE(static_cast<int>(failure));
        EXPECT_EQ(console::errorNumberFor(failure), number);
    }
}

}  // namespace
