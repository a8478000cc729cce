// The desktop on Windows: a Win32 window.

#include "app/desktop.h"

namespace app {

bool hasDesktop() {
    return false;
}

std::variant<Desktop, DesktopFailure> openDesktop(const DesktopSettings&) {
    return DesktopFailure{
        "this build has no desktop yet\n(--headless SCRIPT plays the game without a display)", 1};
}

}  // namespace app
