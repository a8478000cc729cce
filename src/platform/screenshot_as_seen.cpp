/*
 * Enlarges a picture by whole pixels to the shape it had on a 4:3 screen and builds a file name
 * for it. imageAsSeen takes one block size from pixelBlockAsSeen for the whole picture, so the
 * result's sides are exact multiples of the source's. Nothing is kept between calls; the caller
 * counts the attempts.
 */
#include "platform/screenshot_as_seen.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

constexpr int kBlockWidth = 5;

}  // namespace

Size pixelBlockAsSeen(Size image) {
    // An empty picture has no shape to keep, and a height of 0 would divide by zero below.
    if (image.width <= 0 || image.height <= 0) {
        return {kBlockWidth, kBlockWidth};
    }
    // The shot's height is three quarters of its width; a block is a whole share of it.
    const int shotHeight = image.width * kBlockWidth * 3 / 4;
    // Adding half the height rounds to the nearest: for 640 x 350, (2400 + 175) / 350 gives 7. The
    // lower limit of 1 keeps the rows of a very tall picture.
    return {kBlockWidth, std::max(1, (shotHeight + image.height / 2) / image.height)};
}

IndexedImage imageAsSeen(const IndexedImage& image) {
    const Size block = pixelBlockAsSeen({image.width, image.height});
    IndexedImage seen{image.width * block.width, image.height * block.height, {}};
    seen.pixels.reserve(static_cast<std::size_t>(seen.width) * seen.height);
    // One widened row is reused for each source row; every x overwrites its own block, so it needs
    // no clearing.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(seen.width));
    for (int y = 0; y < image.height; ++y) {
        const auto* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(x) * block.width, block.width,
                        source[x]);
        }
        for (int copy = 0; copy < block.height; ++copy) {
            seen.pixels.insert(seen.pixels.end(), row.begin(), row.end());
        }
    }
    return seen;
}

std::string screenshotName(const std::tm& localTime, int attempt) {
    char text[64];
    std::snprintf(text, sizeof text, "varstapunto-%04d%02d%02d-%02d%02d%02d",
                  localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                  localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    std::string name = text;
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return name + ".png";
}

}  // namespace platform
