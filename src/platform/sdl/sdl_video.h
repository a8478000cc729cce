#pragma once

// SDL's video, from the first part of the desktop that needs it to the last: started on a real
// desktop (or the driver SDL_VIDEODRIVER asks for), DisplayFailure when there is none.

namespace platform::sdl {

class SdlVideo {
  public:
    SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo();
};

}  // namespace platform::sdl
