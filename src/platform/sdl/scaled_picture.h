#pragma once

// The picture scaled on the processor, nearest-neighbour, to its place on the window, in
// 0xAARRGGBB pixels written straight into the caller's (the window's texture): each new
// picture rescales only the rows that changed since the last.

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

    // Takes `image` for a place of `size`, and tells the rows to scale again: the rows that
    // changed, all of them the first time, after forget() and when the image's or the place's
    // size changed; none when nothing did.
    Rows update(const IndexedImage& image, Size size);
    // Writes those rows of the last image taken: `pixels` is the first of them, `pitch` pixels
    // from each row's start to the next's.
    void scaleInto(Rows rows, std::uint32_t* pixels, int pitch) const;
    // The next update scales the whole picture.
    void forget() { image_ = {}; }

    Size size() const { return size_; }

  private:
    IndexedImage image_;  // the last picture taken
    Size size_{};
    std::vector<int> sourceColumn_;  // of each column of the place
};

}  // namespace platform::sdl
