#pragma once

// Where the picture goes in the window: the monitor's 4:3 at the largest size that fits,
// centred, with black around it.

namespace platform {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The 4:3 picture's place in an output of this size.
Rect fitPicture(Size output);

// The window's first size: the largest whole multiple of 320 x 240 that leaves some room on a
// desktop of this usable size, and never less than one.
Size startingWindowSize(Size desktop);

// The size of the sharp intermediate picture: the image scaled by whole factors to the
// nearest size at or above the target's (nearest-neighbour from the image, smooth from there,
// so every image pixel shows at the same size with sharp edges).
Size sharpScaleSize(Size image, Size target);

}  // namespace platform
