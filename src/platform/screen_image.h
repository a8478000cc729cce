#pragma once

// The picture a display shows, as colour numbers of the 16-colour palette.

#include <cstdint>
#include <vector>

#include "platform/display_memory.h"

namespace platform {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // colour numbers 0..15, row by row

    friend bool operator==(const IndexedImage&, const IndexedImage&) = default;
};

// The standard 16-colour palette as 0xRRGGBB.
extern const std::uint32_t kPalette[16];

// The graphics screen as 320 x 200; a text screen drawn with the same font, 8 x 8 a cell.
// The starting screen has no picture: an empty image.
IndexedImage renderScreen(const DisplayMemory& display);

}  // namespace platform
