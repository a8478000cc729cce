#pragma once

// The picture a display shows, as colour numbers, and its PNG file.

#include <cstdint>
#include <optional>
#include <string>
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

// Writes an 8-bit indexed-colour PNG with the 16-colour palette. False when it can't (an
// empty image included); a file it could not finish is removed.
bool writePng(const std::string& path, const IndexedImage& image);

// Reads an indexed-colour PNG whose palette is the 16-colour palette (or the start of it);
// nothing for a file that is missing, damaged or of any other kind.
std::optional<IndexedImage> readPng(const std::string& path);

}  // namespace platform
