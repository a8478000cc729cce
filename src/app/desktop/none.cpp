// A build without a desktop platform: the desktop run says so.

#include "app/desktop.h"

namespace app {

bool hasDesktop() {
    return false;
}

std::variant<Desktop, DesktopFailure> openDesktop(const platform::desktop::DesktopSettings&) {
    return DesktopFailure{std::string("this build has no desktop\n") + kHeadlessHint, 1};
}

}  // namespace app
