/*
 * Weighs what was asked for against what the machine has, and settles on accelerated or software
 * drawing. drawingFacts() does the looking outside, at an SDL hint, the environment and the device
 * nodes; chooseDrawing() then decides from those facts alone, so its order of precedence can be
 * tried with made-up facts. isSoftwareRasterizer() stands apart and judges a renderer string.
 */
#include "platform/sdl/drawing_choice.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/host.h"

namespace platform::sdl {

DrawingChoice chooseDrawing(const DrawingFacts& facts) {
    // An explicit request wins over the hint, and the hint over what the machine shows; only the
    // first two mark the choice as forced.
    if (facts.asked) {
        return {*facts.asked, true};
    }
    if (facts.renderHint && !facts.renderHint->empty()) {
        std::string hint = *facts.renderHint;
        std::transform(hint.begin(), hint.end(), hint.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A hint naming any other driver, such as opengl, counts as accelerated.
        return {hint == "software" ? Drawing::Software : Drawing::Accelerated, true};
    }
    // Mesa's OpenGL with no device to drive is one of its software rasterizers.
    if (facts.mesaSoftware || !facts.graphicsDevice) {
        return {Drawing::Software, false};
    }
    return {Drawing::Accelerated, false};
}

std::optional<Drawing> drawingNamed(std::string_view name) {
    if (name == "software") {
        return Drawing::Software;
    }
    if (name == "accelerated") {
        return Drawing::Accelerated;
    }
    return std::nullopt;
}

DrawingFacts drawingFacts(std::optional<Drawing> asked) {
    DrawingFacts facts;
    facts.asked = asked;
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        facts.renderHint = hint;
    }
    const auto software = host::environmentVariable("LIBGL_ALWAYS_SOFTWARE");
    // Only the first character counts: 0 leaves the switch off, while 1 or even the word false
    // turns it on.
    facts.mesaSoftware = software && !software->empty() && software->front() != '0';
    // The render nodes of the kernel's graphics drivers, and NVIDIA's own driver.
    for (int node = 128; node < 192 && !facts.graphicsDevice; ++node) {
        const std::string path = "/dev/dri/renderD" + std::to_string(node);
        // The loop's condition ends the search at the first node that can be both read and
        // written.
        facts.graphicsDevice = ::access(path.c_str(), R_OK | W_OK) == 0;
    }
    facts.graphicsDevice = facts.graphicsDevice || ::access("/dev/nvidia0", R_OK | W_OK) == 0;
    return facts;
}

bool isSoftwareRasterizer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"};
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

}  // namespace platform::sdl
