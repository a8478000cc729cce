#pragma once

// The window's icon: the menu's drawing at the size desktops show in a task bar.

#include "platform/screen_image.h"
#include "tools/icon_drawing.h"

namespace app {

inline platform::IndexedImage windowIcon() {
    return tools::drawIcon(64).value_or(platform::IndexedImage{});
}

}  // namespace app
