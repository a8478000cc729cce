// The page's icons as colour numbers, for the build's make_icons.cjs (a module run by node).

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>

#include "platform/screen_image.h"
#include "tools/icon_drawing.h"

namespace {

std::optional<platform::IndexedImage> icon;

}  // namespace

extern "C" {

// The icon of `size` x `size` pixels, row by row; null when the figure drew nothing.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_icon(int size) {
    icon = tools::drawIcon(size);
    return icon ? icon->pixels.data() : nullptr;
}

// The 16 colours as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* web_icon_palette() {
    return platform::kPalette;
}
}
