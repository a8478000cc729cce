#pragma once

// The picture scaled on the processor, nearest-neighbour, to its place on the window, in
// 0xAARRGGBB pixels; each new picture rescales only the rows that changed since the last.

#include <cstdint>
#include <vector>

#include "platform/screen_fit.h"
#include "platform/screen_image.h"

namespace platform::sdl {

class ScaledPicture {
  public:
    // Rows of the place, from `first` up to `end`.
    struct Rows {
        int first = 0;
        int end = 0;
        friend bool operator==(const Rows&, const Rows&) = default;
    };

    // Scales `image` to a place of `size`: the rows that changed, all of them the first time,
    // after forget() and when the image's or the place's size changed; none when nothing did.
    Rows update(const IndexedImage& image, Size size);
    // The next update scales the whole picture.
    void forget() { image_ = {}; }

    Size size() const { return size_; }
    // Row by row, size().width a row.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  private:
    void scaleRows(int first, int end);

    IndexedImage image_;  // the last picture scaled
    Size size_{};
    std::vector<int> sourceColumn_;  // of each column of the place
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform::sdl
