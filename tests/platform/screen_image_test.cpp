/*
 * Checks the path from display memory to a picture and on to a PNG file and back. A screen is
 * rendered into an image of colour numbers, written, read again and compared, and the file's own
 * bytes are examined so that a matching mistake in writer and reader cannot hide. Further tests
 * cover the drawing of characters, screens without a picture, and files that cannot be written or
 * must be refused.
 */
#include "platform/screen_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/font8x8.h"
#include "platform/png_file.h"

namespace {

namespace fs = std::filesystem;
using platform::DisplayMemory;
using platform::IndexedImage;
using platform::VideoMode;

class ScreenImage : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests running at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("screen_image_test." + std::to_string(::getpid()) + "." +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string bytesOf(const std::string& file) {
        // Binary mode, since the PNG offsets below hold only if no byte is translated.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// Every colour, in a pattern that tells rows and columns apart.
DisplayMemory graphicsScreen() {
    DisplayMemory display;
    display.mode = VideoMode::Graphics;
    for (int y = 0; y < platform::kGraphicsHeight; ++y) {
        for (int x = 0; x < platform::kGraphicsWidth; ++x) {
            // Runs of three pixels step through the colours, and each row is shifted by 7 from the
            // one above. Pixel (3, 1) is 1 + 7 = 8, while (1, 3) is 0 + 21, which wraps to 5, so
            // swapped coordinates show up.
            display.pixel(x, y) = static_cast<std::uint8_t>((x / 3 + y * 7) % 16);
        }
    }
    return display;
}

// The big-endian number at `at` in a PNG file.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast to unsigned comes before the OR: a plain char of 0x80 or more may be negative,
        // and its sign bits would overwrite the higher bytes.
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

TEST_F(ScreenImage, GraphicsScreenRoundTripsAsAnIndexedPng) {
    const DisplayMemory display = graphicsScreen();
    const IndexedImage image = platform::renderScreen(display);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), display.pixels.begin()));

    ASSERT_TRUE(platform::png::writePng(path("shot.png"), image));
    EXPECT_EQ(platform::png::readPng(path("shot.png")), image);

    // The file itself: 8 bits a pixel, indexed colour, and the 16 colours as its palette.
    const std::string bytes = bytesOf(path("shot.png"));
    // 33 bytes are the 8-byte signature and the complete IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. Past this check the fixed offsets below are in range.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(bytes, 16), 320u);
    EXPECT_EQ(bigEndian(bytes, 20), 200u);
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], 3);  // palette
    const std::size_t plte = bytes.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    // A chunk's length stands just before its type; 16 colours of 3 bytes make 48.
    ASSERT_EQ(bigEndian(bytes, plte - 4), 48u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Reads four bytes from one before the colour and masks the first away. For colour 0 that
        // extra byte is the "E" of PLTE; for colour 15 the read ends exactly with the palette's
        // last byte.
        const std::uint32_t rgb = bigEndian(bytes, plte + 3 + 3 * i) & 0xFFFFFF;
        EXPECT_EQ(rgb, platform::kPalette[i]);
    }
}

TEST_F(ScreenImage, TextScreenDrawsEachCellsGlyphInItsColours) {
    // Cells are 8 pixels wide in both modes, so the image is 320 or 640 wide while its height
    // stays 200.
    for (const int columns : {40, 80}) {
        SCOPED_TRACE(columns);
        DisplayMemory display;
        display.mode = VideoMode::Text;
        display.textColumns = columns;
        display.cell(24, columns - 1) = {'A', 14, 1};  // bottom right: yellow on blue
        display.cell(3, 5) = {0x84, 15, 4};            // an "ä"

        const IndexedImage image = platform::renderScreen(display);
        ASSERT_EQ(image.width, columns * 8);
        ASSERT_EQ(image.height, 200);
        const auto at = [&](int x, int y) { return image.pixels[y * image.width + x]; };
        struct Cell {
            int row, column;
            std::uint8_t code, foreground, background;
        };
        // The third cell was never written: it must show as a blank in colour 7 on 0.
        for (const Cell cell :
             {Cell{24, columns - 1, 'A', 14, 1}, Cell{3, 5, 0x84, 15, 4}, Cell{0, 0, ' ', 7, 0}}) {
            const platform::Glyph& shape = platform::glyph(cell.code);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Shifting by x brings the pixel's bit to the top: x = 0 tests bit 7, the
                    // leftmost pixel, and x = 7 tests bit 0.
                    const bool set = ((shape[y] << x) & 0x80) != 0;
                    ASSERT_EQ(at(cell.column * 8 + x, cell.row * 8 + y),
                              set ? cell.foreground : cell.background)
                        << "cell " << cell.row << "," << cell.column << " pixel " << x << "," << y;
                }
            }
        }
        ASSERT_TRUE(platform::png::writePng(path("text.png"), image));
        EXPECT_EQ(platform::png::readPng(path("text.png")), image);
    }
}

TEST_F(ScreenImage, AGlyphShowsAsDrawnByHand) {
    // "F" tells left from right and top from bottom: the font's rows run from the top, the
    // most significant bit of a row is its leftmost pixel.
    const std::string drawn =
        "#######.\n"
        ".##...#.\n"
        ".##.#...\n"
        ".####...\n"
        ".##.#...\n"
        ".##.....\n"
        "####....\n"
        "........\n";
    DisplayMemory display;
    display.mode = VideoMode::Text;
    display.cell(1, 2) = {'F', 15, 0};
    const IndexedImage image = platform::renderScreen(display);
    std::string shown;
    // Row 1, column 2 covers y from 8 to 15 and x from 16 to 23.
    for (int y = 8; y < 16; ++y) {
        for (int x = 16; x < 24; ++x) {
            shown += image.pixels[static_cast<std::size_t>(y * image.width + x)] == 15 ? '#' : '.';
        }
        shown += '\n';
    }
    EXPECT_EQ(shown, drawn);
}

TEST_F(ScreenImage, StartingScreenHasNoPictureAndWritesNoFile) {
    const IndexedImage image = platform::renderScreen(DisplayMemory{});
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
    // An image without pixels is refused before a file appears, so the caller is not left with an
    // empty one.
    EXPECT_FALSE(platform::png::writePng(path("none.png"), image));
    EXPECT_FALSE(fs::exists(path("none.png")));
}

TEST_F(ScreenImage, WriteFailureIsReported) {
    const IndexedImage image = platform::renderScreen(graphicsScreen());
    EXPECT_FALSE(platform::png::writePng(path("missing/dir/shot.png"), image));
    EXPECT_FALSE(platform::png::writePng(dir_.string(), image));  // a directory
    // Two by two needs four pixels, but only three are given: the size must be checked before the
    // rows are read.
    EXPECT_FALSE(platform::png::writePng(path("bad.png"), IndexedImage{2, 2, {1, 2, 3}}));
}

TEST_F(ScreenImage, ReadRefusesWhatIsNotOurKindOfPng) {
    ASSERT_TRUE(
        platform::png::writePng(path("good.png"), platform::renderScreen(graphicsScreen())));
    const std::string good = bytesOf(path("good.png"));
    // Half the file still holds the signature and the header, so the refusal has to come from the
    // missing data further on.
    std::ofstream(path("cut.png"), std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(path("text.png"), std::ios::binary) << "not a picture";

    // A true-colour PNG, which has no colour numbers.
    png_image rgb{};
    // libpng's simplified interface needs the structure zeroed and its version set before use.
    rgb.version = PNG_IMAGE_VERSION;
    rgb.width = 2;
    rgb.height = 1;
    rgb.format = PNG_FORMAT_RGB;
    const png_byte pixels[] = {0, 0, 0, 255, 255, 255};
    // Asserted, because a file that was never written would be refused as absent and the
    // true-colour case would prove nothing.
    ASSERT_TRUE(png_image_write_to_file(&rgb, path("rgb.png").c_str(), 0, pixels, 0, nullptr));

    for (const char* name : {"absent.png", "cut.png", "text.png", "rgb.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::png::readPng(path(name)), std::nullopt);
    }
}

}  // namespace
