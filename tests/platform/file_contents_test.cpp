/*
 * Checks that reading a whole file up to a limit returns the right prefix and asks the file system
 * for no more than that. An in-memory file system with a byte counter stands under the reader, so
 * both the result and the cost of getting it can be compared.
 */
#include "platform/file_contents.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_file_system.h"

namespace {

using platform::readFileContents;

// A file system that counts the bytes asked of it, to show what a bounded read never reads.
class CountingFiles : public platform::MemoryFileSystem {
  public:
    platform::FileResult<std::size_t> read(platform::FileHandle file, std::uint64_t offset,
                                           std::span<std::uint8_t> buffer) override {
        const auto got = MemoryFileSystem::read(file, offset, buffer);
        // Failed reads add nothing, as their value is no byte count.
        if (got.ok()) {
            bytesRead += got.value;
        }
        return got;
    }
    std::size_t bytesRead = 0;
};

TEST(FileContents, ABoundedReadStopsAtItsLimit) {
    const std::string big(100'000, 'x');
    struct Case {
        std::size_t limit;
        std::string contents;
        std::string expected;
    };
    // A limit of 0 still gives a present, empty string; only a missing file gives nullopt.
    const Case cases[] = {
        {10, "short", "short"},           {5, "exact", "exact"},
        {5, "longer one", "longe"},       {0, "anything", ""},
        {4097, big, big.substr(0, 4097)},  // past one buffer of the reader
    };
    for (const auto& [limit, contents, expected] : cases) {
        // A fresh counter for each case, since the total is compared with that case's expected
        // size.
        CountingFiles files;
        files.put("paino.enk", contents);
        const auto read = readFileContents(files, "paino.enk", limit);
        ASSERT_TRUE(read.has_value()) << contents.substr(0, 20);
        EXPECT_EQ(*read, expected) << contents.substr(0, 20);
        EXPECT_EQ(files.bytesRead, expected.size()) << "nothing past the limit is read";
    }
    CountingFiles files;
    EXPECT_EQ(readFileContents(files, "missing", 10), std::nullopt);
}

}  // namespace
