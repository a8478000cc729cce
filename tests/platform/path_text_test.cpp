/*
 * Checks that UTF-8 names and filesystem paths convert into each other without loss, first on the
 * values alone and then on a real directory.
 */
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_directory.h"

namespace {

using platform::pathFromUtf8;
using platform::utf8FromPath;

TEST(PathText, Utf8NamesAreThePathsTheyNameBothWays) {
    const struct {
        const char* utf8;
        // A path built from char8_t text is read as UTF-8 on any platform, so it gives the
        // expected value independently of the functions under test.
        const char8_t* path;
    } cases[] = {
        {"M\xC3\xA4ki/paino.enk", u8"M\u00E4ki/paino.enk"},
        {"J\xC3\xA4\xC3\xA4karhu \xE2\x82\xAC/\xE2\x98\xBA.png",
         u8"J\u00E4\u00E4karhu \u20AC/\u263A.png"},
        {"plain/paino.enk", u8"plain/paino.enk"},
        {"", u8""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::filesystem::path expected(c.path);
        EXPECT_EQ(pathFromUtf8(c.utf8), expected);
        EXPECT_EQ(utf8FromPath(expected), c.utf8);
        EXPECT_EQ(utf8FromPath(pathFromUtf8(c.utf8)), c.utf8);
    }
    EXPECT_EQ(utf8FromPath(pathFromUtf8("M\xC3\xA4ki/paino.enk").parent_path()), "M\xC3\xA4ki");
}

TEST(PathText, AFileMadeByItsUtf8NameIsListedByThatName) {
    // The relative names below land in this directory, so it must live until the end of the test.
    const testing_support::ScratchDirectory directory;
    std::filesystem::create_directory(pathFromUtf8("M\xC3\xA4ki"));
    std::ofstream(pathFromUtf8("M\xC3\xA4ki/paino.enk"), std::ios::binary) << "100\r\n";
    const auto entries = std::filesystem::directory_iterator(directory.path());
    // An empty listing stops the test here, before the end iterator could be dereferenced.
    ASSERT_NE(entries, std::filesystem::directory_iterator());
    EXPECT_EQ(utf8FromPath(entries->path().filename()), "M\xC3\xA4ki");
    EXPECT_TRUE(std::filesystem::is_regular_file(directory.path() / u8"M\u00E4ki" / "paino.enk"));
}

}  // namespace
