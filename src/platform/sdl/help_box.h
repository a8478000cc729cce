#pragma once

// The window's help box: English lines drawn over the picture by the window itself, with the
// game's own 8 x 8 font, never in the screen memory or a screenshot.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/screen_fit.h"

namespace platform::sdl {

class HelpBox {
  public:
    HelpBox() = default;
    HelpBox(const HelpBox&) = delete;
    HelpBox& operator=(const HelpBox&) = delete;
    ~HelpBox() { freeTextures(); }

    // The lines to show (UTF-8; long ones are wrapped); none hides the box.
    void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    bool shown() const { return !lines_.empty(); }

    // Draws the box over the top of the picture that fills `picture`.
    void draw(SDL_Renderer* renderer, const Rect& picture);
    // Lets go of the font's texture (a reset graphics device has lost it).
    void freeTextures();

  private:
    bool makeFont(SDL_Renderer* renderer);

    std::vector<std::string> lines_;
    SDL_Texture* font_ = nullptr;  // the 256 glyphs, 16 to a row, white on transparent
};

}  // namespace platform::sdl
