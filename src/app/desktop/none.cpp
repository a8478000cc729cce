// A build without a desktop platform: the desktop run says so.

#include "app/desktop.h"

namespace app {

bool hasDesktop() {
    return false;
}

std::variant<Desktop, DesktopFailure> openDesktop(const DesktopSettings&) {
    return DesktopFailure{
        "this build has no desktop\n(--headless SCRIPT plays the game without a display)", 1};
}

}  // namespace app
