/*
 * Checks how items are read from a file opened for input: where numbers and texts end, what
 * separators and byte 26 do, and which requests reach the file system. Most of it is one table,
 * run through a parameterised test that writes the bytes, reads the listed items in order and
 * compares each as text. The tests after it look at the recorded read requests and at the case of
 * file names.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "console/number_text.h"
#include "files_fixture.h"

namespace {

using files_testing::errorOf;
using files_testing::FilesTest;

// A file and the items read from it in order: 'N' a number item (shown in its file form),
// 'T' a text item; "#62" is error 62.
struct ReadCase {
    const char* what;
    std::string bytes;
    // One letter per read, so its length must equal that of `items`: "NTN" goes with {"150",
    // "Matti", "27"}.
    std::string reads;
    std::vector<std::string> items;
};

// The case's bytes as a C string (cut short when long) and what is read from them.
void PrintTo(const ReadCase& c, std::ostream* out) {
    constexpr std::size_t kShownBytes = 16;
    static const char* const kHex = "0123456789ABCDEF";
    *out << '"';
    for (std::size_t i = 0; i < std::min(c.bytes.size(), kShownBytes); ++i) {
        // Unsigned, so a byte from 0x80 up does not turn negative and index outside kHex below.
        const auto byte = static_cast<unsigned char>(c.bytes[i]);
        switch (byte) {
            case '\r':
                *out << "\\r";
                break;
            case '\n':
                *out << "\\n";
                break;
            case '\t':
                *out << "\\t";
                break;
            case '"':
            case '\\':
                *out << '\\' << byte;
                break;
            default:
                // Printable ASCII is shown as it is, and other bytes as two hex digits: byte 26
                // gives kHex[1] and kHex[10], so "\x1A".
                if (byte >= 0x20 && byte < 0x7F) {
                    *out << byte;
                } else {
                    *out << "\\x" << kHex[byte >> 4] << kHex[byte & 15];
                }
        }
    }
    *out << '"';
    if (c.bytes.size() > kShownBytes) {
        *out << "... (" << c.bytes.size() << " bytes)";
    }
    *out << " read as " << c.reads;
}

// The count sets the length, so zero bytes can be repeated too.
std::string repeated(std::size_t count, char c) {
    return std::string(count, c);
}

// The long rows sit on the reader's limits: blocks of 128 bytes, 255 bytes for a number, 4096 for
// the data. After 126 spaces, "12" fills the first block and "34" opens the second. An opening
// quote takes one of the 4096 bytes, so 4095 x remain. Of 5000 zero bytes the number takes 255 and
// reads as 0, the text gets the other 3841, and the next read is error 62. The literal after
// "\x1a" is split because "\x1a2" would be one longer escape.
const ReadCase kReadCases[] = {
    {"the record line", "150,\"Matti\",27\r\n", "NTN", {"150", "Matti", "27"}},
    {"a space then a comma after a number", "150 , 7\r\n", "NN", {"150", "7"}},
    {"numbers with only spaces between", "  1    2  ", "NNN", {"1", "2", "#62"}},
    {"spaces stay in an unquoted text", "  ab c  ,d\r\n", "TT", {"ab c  ", "d"}},
    {"a space does not end a text", "ab cd ef", "TT", {"ab cd ef", "#62"}},
    {"bare line feeds join numbers", "1\n2\r\n3", "NN", {"12", "3"}},
    {"bare line feeds join texts", "ab\ncd,e\n", "TT", {"abcd", "e"}},
    {"a line feed before a number", "1\r\n\n2", "NN", {"1", "2"}},
    {"tabs are passed over", "1\t2,\tab\tc", "NT", {"12", "abc"}},
    {"a carriage return alone ends an item", "1\r2\r", "NNN", {"1", "2", "#62"}},
    {"a quoted text keeps commas and line ends", "\"a,b\r\nc\",5", "TN", {"a,b\r\nc", "5"}},
    {"a quote inside a quoted text ends it", "\"say \"hi\"\",1", "TTN", {"say ", "hi\"\"", "1"}},
    {"an empty quoted text", "\"\",7", "TN", {"", "7"}},
    {"spaces around a quoted text", "  \"x\"  ,  y", "TT", {"x", "y"}},
    {"quoted texts on two lines", "\"x\"\r\n\"y\"\r\n", "TTT", {"x", "y", "#62"}},
    {"a quoted text up to the end of the file", "\"abc", "TT", {"abc", "#62"}},
    {"a quoted number reads as 0", "\"150\",3", "NN", {"0", "3"}},
    {"empty lines are empty items", "\r\n\r\n5", "NTN", {"0", "", "5"}},
    {"an empty item between commas", "1,,2", "NNN", {"1", "0", "2"}},
    {"no line end after the last item", "150,\"x\",3", "NTNN", {"150", "x", "3", "#62"}},
    {"after the last text item", "abc", "TT", {"abc", "#62"}},
    {"an empty file, number", "", "N", {"#62"}},
    {"an empty file, text", "", "T", {"#62"}},
    {"only spaces", "   ", "T", {"#62"}},
    {"byte 26 after a line",
     "1\r\n\x1a"
     "2\r\n",
     "NN",
     {"1", "#62"}},
    {"byte 26 ends a number and stays", "12\x1a", "NT", {"12", "#62"}},
    {"byte 26 ends an unquoted text and stays", "ab\x1a", "TN", {"ab", "#62"}},
    {"byte 26 inside a quoted text", "\"a\x1a b\"", "T", {"a\x1a b"}},
    {"a number across the block boundary", repeated(126, ' ') + "1234,5", "NN", {"1234", "5"}},
    {"a text across the block boundary",
     "\"" + repeated(200, 'x') + "\",77\r\n",
     "TN",
     {repeated(200, 'x'), "77"}},
    // The line feed opens the second block; left there, it would start an unquoted item.
    {"a line end across the block boundary", repeated(126, '0') + "9\r\n\"q\"", "NT", {"9", "q"}},
    // 254 zeros and "1" fill the 255 bytes; the "2" after them is the next item.
    {"a number item stops at 255 bytes", repeated(254, '0') + "12,3", "NNN", {"1", "2", "3"}},
    {"a text item has no length limit", repeated(400, 'x'), "T", {repeated(400, 'x')}},
    // The data ends after 4096 bytes, the file's rest unread.
    {"a record line before a long tail",
     "150,\"Matti\",27\r\n" + repeated(10000, 'z'),
     "NTN",
     {"150", "Matti", "27"}},
    {"a quoted text past 4096 bytes",
     "\"" + repeated(5000, 'x') + "\",1",
     "TN",
     {repeated(4095, 'x'), "#62"}},
    {"zeros past 4096 bytes",
     repeated(5000, '\0'),
     "NTN",
     {"0", repeated(4096 - 255, '\0'), "#62"}},
};

class FileReading : public FilesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FileReading, ReadsItemsInOrder) {
    const ReadCase& c = GetParam();
    put("data.txt", c.bytes);
    files.openFile(1, "data.txt", Mode::Input);
    // Guards the index into `items` in the loop.
    ASSERT_EQ(c.reads.size(), c.items.size());
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        SCOPED_TRACE(i);
        std::string item;
        // errorOf gives 0 when the read succeeds. After an error the file stays open, and the loop
        // goes on with the next item.
        const int error = errorOf([&] {
            item = c.reads[i] == 'N'
                       ? console::fileNumberText(static_cast<float>(files.readNumberItem(1)))
                       : files.readTextItem(1);
        });
        // An error is compared in the same list as the values, so a failed read with error 62
        // becomes "#62".
        EXPECT_EQ(error == 0 ? item : "#" + std::to_string(error), c.items[i]);
    }
    files.closeAllFiles();
}

// GoogleTest allows just letters, digits and underscores in these names and wants them unique. "an
// empty file, number" becomes "an_empty_file__number", so two descriptions that differ in
// punctuation alone would clash.
INSTANTIATE_TEST_SUITE_P(Items, FileReading, ::testing::ValuesIn(kReadCases), [](const auto& test) {
    std::string name;
    for (const char c : std::string(test.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

TEST_F(FilesTest, ReadsBlocksOf128Bytes) {
    put("data.txt", repeated(300, 'x'));
    files.openFile(1, "data.txt", Mode::Input);
    // The text has no comma or line end, so the read must go on until the file gives no more.
    EXPECT_EQ(files.readTextItem(1).size(), 300u);
    // The last request finds the end of the file.
    const std::vector<files_testing::ReadRequest> expected = {
        {0, 128}, {128, 128}, {256, 128}, {300, 128}};
    // The third request asks for 128 bytes and gets 44, so the next one starts at 300 and not at
    // 384.
    EXPECT_EQ(recorded.reads, expected);
}

TEST_F(FilesTest, ReadsNoBlockPast4096Bytes) {
    put("data.txt", repeated(10000, 'x'));
    files.openFile(1, "data.txt", Mode::Input);
    EXPECT_EQ(files.readTextItem(1).size(), 4096u);
    // 4096 / 128 = 32 blocks, the last of them at 31 * 128 = 3968.
    ASSERT_EQ(recorded.reads.size(), 32u);
    EXPECT_EQ(recorded.reads.back(), (files_testing::ReadRequest{3968, 128}));
    EXPECT_EQ(errorOf([&] { files.readTextItem(1); }), 62);
    // The failed read asked the file system for nothing more, though the file still has 5904
    // bytes.
    EXPECT_EQ(recorded.reads.size(), 32u);
}

TEST_F(FilesTest, FindsAnExistingFileWhateverTheCaseOfItsName) {
    put("PAINO.ENK", "150\r\n");
    files.openFile(1, "paino.enk", Mode::Input);
    // The content shows that the file in upper case was the one opened.
    EXPECT_EQ(files.readNumberItem(1), 150);
}

}  // namespace
