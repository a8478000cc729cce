#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {
namespace {

XErrorHandler previousHandler = nullptr;

int handleXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;  // an event for a window that is gone: nobody is left to get it
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void letLateWakeupsPass() {
    if (previousHandler == nullptr) {
        previousHandler = XSetErrorHandler(handleXError);
    }
}

}  // namespace platform::sdl
