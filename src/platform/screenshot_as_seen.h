#pragma once

// Screenshots as the player saw the picture: at the monitor's 4:3, each screen pixel a block
// of whole pixels, and named by the moment they were taken.

#include <ctime>
#include <string>

#include "platform/screen_fit.h"
#include "platform/screen_image.h"

namespace platform {

// The block each screen pixel becomes: 5 pixels wide, and as high as makes the whole 4:3
// (5 x 6 for the 320 x 200 screens, 5 x 12 for an 80-column text screen of 640 x 200).
Size pixelBlockAsSeen(Size image);

// The picture with each pixel made a block of pixelBlockAsSeen: 1600 x 1200 for 320 x 200.
IndexedImage imageAsSeen(const IndexedImage& image);

// "varstapunto-YYYYMMDD-HHMMSS.png" for a local time; from the second try on in the same
// second, with "-2", "-3", ... before ".png".
std::string screenshotName(const std::tm& localTime, int attempt = 1);

}  // namespace platform
