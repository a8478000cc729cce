#pragma once

// SDL's video, from the first part of the desktop that needs it to the last: started on a real
// desktop (or the driver SDL_VIDEODRIVER asks for), DisplayFailure when there is none.

#include <filesystem>
#include <optional>

namespace platform::sdl {

// Where libX11 is to keep its parsed Compose table between starts (it reads the table's text,
// half a megabyte, when SDL opens the input method): nothing when a cache is named
// (XCOMPOSECACHE) or one of libX11's own places exists (HOME/.compose-cache, systemCache);
// else the program's folder in XDG_CACHE_HOME, or in HOME/.cache. Nothing without a home, nor
// for the superuser, for whom libX11 keeps no cache.
std::optional<std::filesystem::path> composeCacheToName(
    const char* named, const char* home, const char* cacheHome, bool superuser,
    const std::filesystem::path& systemCache = "/var/cache/libx11/compose");

class SdlVideo {
  public:
    SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo();
};

}  // namespace platform::sdl
