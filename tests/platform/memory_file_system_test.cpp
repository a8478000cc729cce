/*
 * Tests the file system held in memory: lookup by name, reading at an offset, writing with commit
 * or abandon, and the checking of handles. The two helpers go through a whole open file the way a
 * caller would, in small pieces or in one write, so the tests can compare complete contents.
 */
#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/default_record.h"

namespace {

using platform::FileFailure;
using platform::FileHandle;
using platform::MemoryFileSystem;

// Reads on from the offset reached until a read gives 0 bytes, which marks the end. The buffer
// holds only 3 bytes, so a longer file takes several reads and a wrong offset would show in the
// text.
std::string readAll(MemoryFileSystem& files, FileHandle file) {
    std::string bytes;
    std::array<std::uint8_t, 3> buffer{};
    for (std::uint64_t at = 0;;) {
        const auto got = files.read(file, at, buffer);
        EXPECT_TRUE(got.ok());
        // A failed read also ends the loop, since EXPECT_TRUE only notes the failure and carries
        // on.
        if (!got.ok() || got.value == 0) {
            return bytes;
        }
        bytes.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.value));
        at += got.value;
    }
}

// With commit false the written bytes are dropped at closing, and the old file stays.
void writeFile(MemoryFileSystem& files, const std::string& name, const std::string& bytes,
               bool commit) {
    const auto out = files.openForWriting(name);
    ASSERT_TRUE(out.ok());
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    EXPECT_EQ(files.write(out.value, data).value, data.size());
    EXPECT_EQ(files.close(out.value, commit), FileFailure::None);
}

TEST(MemoryFiles, FindNamesWhateverTheirCaseAndReadInPieces) {
    MemoryFileSystem files;
    files.put("Paino.enk", testing_support::kDefaultRecord);
    for (const char* name : {"paino.enk", "PAINO.ENK", "Paino.enk"}) {
        SCOPED_TRACE(name);
        const auto in = files.openForReading(name);
        ASSERT_TRUE(in.ok());
        EXPECT_EQ(readAll(files, in.value), testing_support::kDefaultRecord);
        EXPECT_EQ(files.close(in.value, false), FileFailure::None);
    }
    EXPECT_EQ(files.openForReading("paino.bak").failure, FileFailure::FileNotFound);
}

TEST(MemoryFiles, AWrittenFileTakesItsPlaceOnlyOnCommit) {
    MemoryFileSystem files;
    files.put("paino.enk", "old");
    writeFile(files, "PAINO.ENK", "abandoned", false);
    EXPECT_EQ(*files.find("paino.enk"), "old");
    writeFile(files, "PAINO.ENK", "new", true);
    EXPECT_EQ(*files.find("paino.enk"), "new");
    // An empty file that was committed exists: find gives a pointer to an empty string, not null.
    writeFile(files, "other.txt", "", true);
    ASSERT_NE(files.find("OTHER.TXT"), nullptr);
    EXPECT_EQ(*files.find("OTHER.TXT"), "");
}

// A reading handle cannot write, nor a writing handle read. 99 was never given out, and a handle
// that has been closed is as invalid as that one.
TEST(MemoryFiles, RefusesHandlesItDidNotGiveOrForTheOtherDirection) {
    MemoryFileSystem files;
    files.put("in.txt", "x");
    const auto in = files.openForReading("in.txt");
    const auto out = files.openForWriting("out.txt");
    std::array<std::uint8_t, 1> buffer{};
    EXPECT_EQ(files.read(out.value, 0, buffer).failure, FileFailure::InvalidHandle);
    EXPECT_EQ(files.write(in.value, buffer).failure, FileFailure::InvalidHandle);
    EXPECT_EQ(files.read(99, 0, buffer).failure, FileFailure::InvalidHandle);
    EXPECT_EQ(files.close(99, true), FileFailure::InvalidHandle);
    EXPECT_EQ(files.close(in.value, false), FileFailure::None);
    EXPECT_EQ(files.close(in.value, false), FileFailure::InvalidHandle);
}

}  // namespace
