/*
 * Scales a palette image to a given size, redoing as little as it can. update() compares the new
 * image with the kept copy and returns one span of rows, from the first changed to the last;
 * scaleInto() then writes such a span from that copy, so update() has to come first.
 */
#include "platform/sdl/scaled_picture.h"

#include <algorithm>
#include <cstddef>

namespace platform::sdl {

ScaledPicture::Rows ScaledPicture::update(const IndexedImage& image, Size size) {
    // Empty pixels are what forget() leaves behind. Equal sizes are also what makes the row
    // comparison below stay within both images.
    const bool whole = image.width != image_.width || image.height != image_.height ||
                       size != size_ || image_.pixels.empty();
    int firstChanged = 0;
    int endChanged = image.height;
    if (!whole) {
        // The image rows that differ from the last picture's.
        const auto row = [&](int y) {
            return std::equal(image.pixels.begin() + y * image.width,
                              image.pixels.begin() + (y + 1) * image.width,
                              image_.pixels.begin() + y * image.width);
        };
        while (firstChanged < endChanged && row(firstChanged)) {
            ++firstChanged;
        }
        while (endChanged > firstChanged && row(endChanged - 1)) {
            --endChanged;
        }
        if (firstChanged == endChanged) {
            return {};
        }
    } else {
        size_ = size;
        sourceColumn_.resize(static_cast<std::size_t>(size.width));
        for (int x = 0; x < size.width; ++x) {
            // From 320 to 640 columns, column 5 shows image column 2.
            sourceColumn_[static_cast<std::size_t>(x)] = x * image.width / size.width;
        }
    }
    image_ = image;
    // The place's rows that show those image rows: row y shows image row y * height / size.
    const auto firstShowing = [&](int imageRow) {
        // Rounds up to the first row that shows the image row: from 200 to 500 rows, image row 3
        // starts at 1699 / 200 = 8, as row 7 still shows image row 2. Applied to the end, it gives
        // the first row past the span.
        return (imageRow * size_.height + image.height - 1) / image.height;
    };
    return Rows{firstShowing(firstChanged), firstShowing(endChanged)};
}

void ScaledPicture::scaleInto(Rows rows, std::uint32_t* pixels, int pitch) const {
    for (int y = rows.first; y < rows.end; ++y) {
        const std::uint8_t* colours =
            image_.pixels.data() + static_cast<std::size_t>(y * image_.height / size_.height) *
                                       static_cast<std::size_t>(image_.width);
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - rows.first) * pitch;
        for (int x = 0; x < size_.width; ++x) {
            // The mask keeps the index within 16 colours, and the top byte makes the pixel opaque.
            row[x] =
                0xFF000000U | kPalette[colours[sourceColumn_[static_cast<std::size_t>(x)]] & 15];
        }
    }
}

}  // namespace platform::sdl
