#pragma once

// How the window draws, chosen once at start. With a graphics processor: SDL's accelerated
// renderer on an OpenGL window. Where OpenGL would only be a software rasterizer (llvmpipe,
// softpipe, swrast: virtual machines, remote desktops, a virtual X server) or is missing:
// SDL's software renderer on a window without OpenGL, which needs a tenth of the memory, no
// rasterizer threads and a fraction of the time to start and to show a picture.

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

enum class Drawing { Accelerated, Software };

// What the choice is made from.
struct DrawingFacts {
    std::optional<Drawing> asked;           // the command line's --renderer
    std::optional<std::string> renderHint;  // SDL's own SDL_RENDER_DRIVER
    bool mesaSoftware = false;              // LIBGL_ALWAYS_SOFTWARE, Mesa's own switch
    bool graphicsDevice = false;            // a GPU device node the player may open
};

struct DrawingChoice {
    Drawing drawing = Drawing::Accelerated;
    // Asked for (option or hint): kept even when OpenGL turns out to be a software rasterizer.
    bool forced = false;
};

DrawingChoice chooseDrawing(const DrawingFacts& facts);

// The drawing a name asks for: "software" or "accelerated"; nothing for any other name.
std::optional<Drawing> drawingNamed(std::string_view name);

// The facts of this machine and its environment.
DrawingFacts drawingFacts(std::optional<Drawing> asked);

// Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that runs on the
// processor.
bool isSoftwareRasterizer(std::string_view glRenderer);

}  // namespace platform::sdl
