/*
 * Turns display memory into a picture of palette numbers, one byte a pixel. The video mode decides
 * the path: graphics pixels are copied one for one, text cells are drawn through the font, and the
 * starting mode leaves the switch for an empty image. Both drawing paths take colours modulo 16,
 * so that each stored number is a valid index into kPalette.
 */
#include "platform/screen_image.h"

#include "platform/font8x8.h"

namespace platform {

const std::uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int kColours = 16;

IndexedImage renderText(const DisplayMemory& display) {
    IndexedImage image;
    image.width = display.textColumns * kCellSize;
    image.height = kTextRows * kCellSize;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < display.textColumns; ++column) {
            const TextCell& cell = display.cell(row, column);
            const Glyph& shape = glyph(cell.character);
            for (int y = 0; y < kCellSize; ++y) {
                // The first pixel of this glyph row. On a 40-column screen (320 wide), row 2,
                // column 3 and y 1 give (2 * 8 + 1) * 320 + 3 * 8 = 5464.
                std::uint8_t* out =
                    &image.pixels[static_cast<std::size_t>(row * kCellSize + y) * image.width +
                                  column * kCellSize];
                for (int x = 0; x < kCellSize; ++x) {
                    // The highest bit is the leftmost pixel: a glyph row of 0x80 lights only x =
                    // 0.
                    const bool set = ((shape[y] >> (7 - x)) & 1) != 0;
                    out[x] = (set ? cell.foreground : cell.background) % kColours;
                }
            }
        }
    }
    return image;
}

}  // namespace

IndexedImage renderScreen(const DisplayMemory& display) {
    switch (display.mode) {
        case VideoMode::Graphics: {
            // The pixel count comes from display.pixels but the size from constants, so the two
            // must agree.
            IndexedImage image{kGraphicsWidth, kGraphicsHeight,
                               std::vector<std::uint8_t>(display.pixels.size())};
            // Through pointers: a debug build then calls no function for each pixel (the
            // tests render every picture a replay shows).
            const std::uint8_t* in = display.pixels.data();
            std::uint8_t* out = image.pixels.data();
            for (std::size_t i = 0; i < display.pixels.size(); ++i) {
                out[i] = in[i] % kColours;
            }
            return image;
        }
        case VideoMode::Text:
            return renderText(display);
        case VideoMode::Startup:
            break;
    }
    return {};
}

}  // namespace platform
