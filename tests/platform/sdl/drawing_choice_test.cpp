/*
 * Runs two functions over tables of rows: chooseDrawing, which turns a set of facts into
 * accelerated or software drawing, and isSoftwareRasterizer, which classes a renderer string. The
 * inputs are plain values built in the rows, so neither test opens a window or asks the real
 * system anything.
 */
#include "platform/sdl/drawing_choice.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::chooseDrawing;
using platform::sdl::Drawing;
using platform::sdl::DrawingFacts;
using platform::sdl::isSoftwareRasterizer;

TEST(DrawingChoice, TheProcessorDrawsWhereOpenGLWouldOnlyBeASoftwareRasterizer) {
    const struct {
        const char* what;
        // In order: the option, SDL's hint, whether Mesa is told to rasterize on the processor,
        // and whether there is a graphics device. The option beats the hint, and the hint beats
        // the last two.
        DrawingFacts facts;
        Drawing drawing;
        // True when the option or the hint settled the choice, false when the facts about the
        // system did.
        bool forced;
    } cases[] = {
        {"a graphics device",
         {std::nullopt, std::nullopt, false, true},
         Drawing::Accelerated,
         false},
        {"no graphics device",
         {std::nullopt, std::nullopt, false, false},
         Drawing::Software,
         false},
        {"Mesa told to rasterize on the processor",
         {std::nullopt, std::nullopt, true, true},
         Drawing::Software,
         false},
        {"the option, over the device",
         {Drawing::Software, std::nullopt, false, true},
         Drawing::Software,
         true},
        {"the option, over the hint",
         {Drawing::Accelerated, "software", false, false},
         Drawing::Accelerated,
         true},
        {"SDL's hint for its software renderer",
         {std::nullopt, "Software", false, true},
         Drawing::Software,
         true},
        {"SDL's hint for an OpenGL renderer",
         {std::nullopt, "opengles2", true, false},
         Drawing::Accelerated,
         true},
        {"an empty hint is none", {std::nullopt, "", false, true}, Drawing::Accelerated, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto choice = chooseDrawing(c.facts);
        EXPECT_EQ(choice.drawing, c.drawing);
        EXPECT_EQ(choice.forced, c.forced);
    }
}

// The AMD row holds "LLVM 15.0.6" just as the llvmpipe row does, so finding "LLVM" in the string
// cannot be the test for a software rasterizer.
TEST(DrawingChoice, KnowsTheSoftwareRasterizersByTheirRendererStrings) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software);
    }
}

}  // namespace
