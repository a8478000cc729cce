#pragma once

// The desktop window that stands for the PC's monitor: it shows a picture of colour numbers at
// 4:3 with sharp pixels, centred on black, at any size, in a window or full screen.

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/screen_fit.h"
#include "platform/screen_image.h"
#include "platform/sdl/drawing_choice.h"
#include "platform/sdl/help_box.h"
#include "platform/sdl/scaled_picture.h"

namespace platform::sdl {

// The desktop could not give the program its window.
struct DisplayFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Window {
  public:
    // Drawn as `choice` says, or without OpenGL when it can't be had (fallback() says why).
    Window(bool fullscreen, DrawingChoice choice);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Shows the picture, at once.
    void show(const IndexedImage& image);
    // Shows the last picture again (the window was uncovered or resized).
    void showAgain();
    void toggleFullscreen();
    // The window's title, and the help box's lines (none: no box) for the next picture.
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    // The window's icon, in colour numbers (an empty image leaves the desktop's own).
    void setIcon(const IndexedImage& icon);
    // The panel under the picture (none: the picture alone, as large as fits) for the next
    // picture.
    void setPanel(const IndexedImage* panel);
    void setHelp(std::vector<std::string> lines) {
        helpChanged_ = helpChanged_ || lines != helpLines_;
        helpLines_ = lines;
        helpBox_.setLines(std::move(lines));
    }

    std::uint32_t id() const { return SDL_GetWindowID(window_); }
    // How the window draws, and why without OpenGL when it was asked for ("": it was not).
    Drawing drawing() const { return drawing_; }
    const std::string& fallback() const { return fallback_; }
    // The time between two refreshes of the display the window is on.
    std::chrono::nanoseconds refreshInterval() const;
    // Lets go of the textures (a reset graphics device has lost them); the next picture makes
    // them anew.
    void freeTextures();

  private:
    // The OpenGL window and its renderer; the cause when they can't be had. Neither is left
    // when OpenGL is a software rasterizer and the choice was not forced.
    std::string openAccelerated(Size size, Uint32 flags, bool forced);
    void openSoftware(Size size, Uint32 flags, const std::string& cause);
    // GL_RENDERER of the renderer's OpenGL context ("": not OpenGL).
    std::string openGlRenderer() const;
    void upload(const IndexedImage& image);
    // The software renderer's picture: scaled here to its place and copied as it is, only the
    // rows that changed unless `whole`.
    void drawScaled(bool whole);
    void draw();
    // Where the picture goes in an output of this size, with the panel or without.
    Rect picturePlace(Size output) const;
    void drawPanel(Size output);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Drawing drawing_ = Drawing::Software;
    std::string fallback_;
    SDL_Texture* image_ = nullptr;  // the picture at its own size
    SDL_Texture* sharp_ = nullptr;  // scaled up by whole factors, for a smooth last step
    Size imageSize_{};
    Size sharpSize_{};
    bool targetsSupported_ = false;
    IndexedImage last_;
    ScaledPicture picture_;          // on the software renderer
    SDL_Texture* scaled_ = nullptr;  // the picture at its place's size
    Rect scaledPlace_{};
    std::vector<std::string> helpLines_;
    bool helpChanged_ = false;  // since the last picture: the next one is drawn whole
    HelpBox helpBox_;
    IndexedImage panel_;
    bool panelShown_ = false;
    bool panelChanged_ = false;
    SDL_Texture* panelTexture_ = nullptr;
    std::string title_;
};

}  // namespace platform::sdl
