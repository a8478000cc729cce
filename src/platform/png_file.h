#pragma once

// Screen pictures as PNG files: 8-bit indexed colour with the 16-colour palette.

#include <cstdio>
#include <optional>
#include <string>

#include "platform/screen_image.h"

namespace platform::png {

// Writes an 8-bit indexed-colour PNG with the 16-colour palette. False when it can't (an
// empty image included); a file it could not finish is removed.
bool writePng(const std::string& path, const IndexedImage& image);

// The same into a file open for writing, left open; false when it could not be written whole.
bool writePng(std::FILE* file, const IndexedImage& image);

// Reads an indexed-colour PNG whose palette is the 16-colour palette (or the start of it);
// nothing for a file that is missing, damaged or of any other kind.
std::optional<IndexedImage> readPng(const std::string& path);

}  // namespace platform::png
