#include "platform/screen_fit.h"

#include <algorithm>

namespace platform {

Rect fitPicture(Size output) {
    // The largest 4:3 rectangle; the other side rounds to the nearest pixel.
    int width = output.width;
    int height = (width * 3 + 2) / 4;
    if (height > output.height) {
        height = output.height;
        width = (height * 4 + 1) / 3;
    }
    width = std::min(width, output.width);
    return Rect{(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Size startingWindowSize(Size desktop) {
    // Room for the window's frame and the desktop's panels.
    const int usableWidth = desktop.width * 9 / 10;
    const int usableHeight = desktop.height * 9 / 10;
    const int factor = std::max(1, std::min(usableWidth / 320, usableHeight / 240));
    return Size{320 * factor, 240 * factor};
}

Size sharpScaleSize(Size image, Size target) {
    const auto factor = [](int from, int to) { return std::max(1, (to + from - 1) / from); };
    return Size{image.width * factor(image.width, target.width),
                image.height * factor(image.height, target.height)};
}

}  // namespace platform
