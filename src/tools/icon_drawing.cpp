#include "tools/icon_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "game/figure.h"
#include "game/game.h"
#include "platform/memory_file_system.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace tools {
namespace {

// The pose: the bar held high over the head, with plates of a middling weight.
constexpr float kBarY = 60;
constexpr float kHeadY = 75;
constexpr float kLoadFactor = 0.6F;
constexpr float kBodyColour = console::Yellow;
// Blank space around the figure, as a share of the icon's side.
constexpr double kMargin = 0.04;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};

// The screen with the figure drawn on it, as the game draws it in a lift.
platform::IndexedImage drawFigure() {
    platform::simulated_pc::SimulatedPc::Options options;
    options.echoTerminal = false;
    platform::MemoryFileSystem noFiles;
    platform::simulated_pc::SimulatedPc pc(options, noFiles);
    console::Console console(pc);
    console.program.load();
    console.program.startProgram();
    console.screen.setScreenMode(console::GraphicsScreenMode);
    game::Game game(console);
    game.variables.barY = kBarY;
    game.variables.headY = kHeadY;
    game.variables.loadFactor = kLoadFactor;
    game.variables.bodyColour = kBodyColour;
    game::drawLiftingFigure(game);
    return platform::renderScreen(console.screen.display());
}

// The smallest box holding every pixel that is not black.
Box drawnPart(const platform::IndexedImage& screen) {
    Box box{screen.width, screen.height, -1, -1};
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.pixels[static_cast<std::size_t>(y * screen.width + x)] != 0) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

// The figure in a square of `size` pixels, centred. Each icon pixel takes the commonest colour
// other than black among the screen pixels it covers, so thin lines stay visible when the
// figure shrinks; an icon pixel that covers no pixel's centre takes the nearest one.
platform::IndexedImage iconOf(const platform::IndexedImage& screen, const Box& figure, int size) {
    const int width = figure.right - figure.left + 1;
    const int height = figure.bottom - figure.top + 1;
    const double side = std::max(width, height) / (1 - 2 * kMargin);
    // Screen pixels per icon pixel; an icon larger than the figure takes each screen pixel
    // as a whole square of icon pixels.
    double scale = side / size;
    if (scale < 1) {
        scale = 1 / std::floor(size / side);
    }
    const double left = figure.left + width / 2.0 - size * scale / 2;
    const double top = figure.top + height / 2.0 - size * scale / 2;
    const auto colourAt = [&](int x, int y) -> std::uint8_t {
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
            return 0;
        }
        return screen.pixels[static_cast<std::size_t>(y * screen.width + x)];
    };

    platform::IndexedImage icon{size, size, std::vector<std::uint8_t>(size * size, 0)};
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const double x0 = left + column * scale;
            const double y0 = top + row * scale;
            std::array<int, 16> counts{};
            bool covered = false;
            for (int y = static_cast<int>(std::ceil(y0 - 0.5)); y + 0.5 < y0 + scale; ++y) {
                for (int x = static_cast<int>(std::ceil(x0 - 0.5)); x + 0.5 < x0 + scale; ++x) {
                    ++counts[colourAt(x, y)];
                    covered = true;
                }
            }
            std::uint8_t colour = 0;
            if (covered) {
                for (std::size_t c = 1; c < counts.size(); ++c) {
                    if (counts[c] > 0 && (colour == 0 || counts[c] > counts[colour])) {
                        colour = static_cast<std::uint8_t>(c);
                    }
                }
            } else {
                colour = colourAt(static_cast<int>(std::floor(x0 + scale / 2)),
                                  static_cast<int>(std::floor(y0 + scale / 2)));
            }
            icon.pixels[static_cast<std::size_t>(row * size + column)] = colour;
        }
    }
    return icon;
}

}  // namespace

std::optional<platform::IndexedImage> drawIcon(int size) {
    const platform::IndexedImage screen = drawFigure();
    const Box figure = drawnPart(screen);
    if (figure.right < 0) {
        return std::nullopt;
    }
    return iconOf(screen, figure, size);
}

}  // namespace tools
