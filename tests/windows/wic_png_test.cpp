/*
 * Checks PNG files on Windows: a picture must survive a write and a read unchanged, its header
 * must hold the expected fields, and failures must come back as false or no value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/png_file.h"
#include "support/scratch_directory.h"

namespace {

using platform::IndexedImage;
using testing_support::ScratchDirectory;

TEST(WicPng, WritesEightBitIndexedColourThatReadsBack) {
    const ScratchDirectory directory;
    IndexedImage image{320, 200, std::vector<std::uint8_t>(320 * 200)};
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // The colour steps every 7 pixels and shifts from row to row, staying within 0 to 15:
        // pixel 320 gets (45 + 1) % 16 = 14.
        image.pixels[i] = static_cast<std::uint8_t>((i / 7 + i / 320) % 16);
    }
    ASSERT_TRUE(platform::png::writePng("shot.png", image));
    EXPECT_EQ(platform::png::readPng("shot.png"), image);
    // The header: 320 x 200, 8 bits a pixel, colour type 3 (indexed), as on every platform.
    const std::string bytes = ScratchDirectory::read("shot.png");
    // The checks below reach byte 25: 8 of signature, 4 of length, 4 of type, then width, height,
    // depth and colour type.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    // The length 10 is given because the text starts with a null byte.
    EXPECT_EQ(bytes.substr(16, 10), std::string("\0\0\x01\x40\0\0\0\xc8\x08\x03", 10));
}

TEST(WicPng, RefusesWhatItCannotWriteOrRead) {
    const ScratchDirectory directory;
    EXPECT_FALSE(platform::png::writePng("empty.png", IndexedImage{}));
    EXPECT_FALSE(platform::png::writePng("nowhere\\shot.png", IndexedImage{1, 1, {3}}));
    EXPECT_FALSE(platform::png::readPng("missing.png").has_value());
    ScratchDirectory::write("text.png", "not a picture");
    EXPECT_FALSE(platform::png::readPng("text.png").has_value());
}

TEST(WicPng, ReadsTheGoldenPicturesOfTheLinuxBuild) {
    const auto title = platform::png::readPng(TEST_DATA_DIR "/title.png");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->width, 320);
    EXPECT_EQ(title->height, 200);
}

}  // namespace
