#pragma once

// What every desktop (a window on Linux, on Windows) is opened with.

#include <string>

#include "platform/guidance.h"
#include "platform/screen_image.h"

namespace platform::desktop {

struct DesktopSettings {
    bool fullscreen = false;
    // The terminal's text goes to standard error (standard output carries a key script).
    bool terminalOnStandardError = false;
    // Where the program's files are found and screenshots are written ("": the current
    // directory).
    std::string directory;
    // How the window draws, as --renderer names it ("": the platform's own choice).
    std::string renderer;
    // What the window says around the picture (null: nothing); it outlives the desktop.
    Guidance* guidance = nullptr;
    // The window's icon (empty: the desktop's own).
    IndexedImage icon{};
};

}  // namespace platform::desktop
