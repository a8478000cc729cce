/* A plain SDL2 window, lit white through the window's own pixels as the game's software
 * drawing is: what SDL2 as the system builds it costs before any work of the game's, for
 * bench/desktop.sh to start beside the game and the plain Xlib window. Stays until closed.
 *   plain_sdl_window [WIDTH HEIGHT]  (default 960x720) */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int width = argc > 2 ? atoi(argv[1]) : 960;
    const int height = argc > 2 ? atoi(argv[2]) : 720;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // As the game does when no session bus is named: none started for it (dbus-launch).
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Surface* surface = window == NULL ? NULL : SDL_GetWindowSurface(window);
    if (surface == NULL) {
        return 1;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_Quit();
    return 0;
}
