#pragma once

// The picture a display shows, as colour numbers, and its PNG file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_memory.h"

namespace platform {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // colour numbers 0..15, row by row
};

// The standard 16-colour palette as 0xRRGGBB.
extern const std::uint32_t kPalette[16];

// The graphics screen as 320 x 200; a text screen drawn with the same font, 8 x 8 a cell.
IndexedImage renderScreen(const DisplayMemory& display);

// Writes an 8-bit indexed-colour PNG with the 16-colour palette. False when it can't.
bool writePng(const std::string& path, const IndexedImage& image);

}  // namespace platform
