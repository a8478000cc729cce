#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/window.h"

namespace platform::sdl {

SdlVideo::SdlVideo() {
    // The break key in the terminal does what the system does by default.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw DisplayFailure(std::string("no desktop to open the window on: ") + SDL_GetError());
    }
    // Without a desktop SDL falls back to drawing where nobody sees it; only on request.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_Quit();
        throw DisplayFailure(
            "no desktop to open the window on (no X11 or Wayland display could be opened)");
    }
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

}  // namespace platform::sdl
