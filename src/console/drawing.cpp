#include "console/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "console/error_numbers.h"
#include "console/run_time_error.h"

namespace console {

namespace {

using platform::kGraphicsHeight;
using platform::kGraphicsWidth;

// The graphics screen's pixels are taller than wide: a circle's vertical radius is this much
// of its horizontal one (the single-precision number nearest to 5/6).
constexpr double kAspect = static_cast<double>(0.8333333F);

// The nearest whole pixel, halves to even, as a signed 16-bit coordinate.
int toPixel(double value) {
    const double rounded = std::nearbyint(value);  // the default rounding: halves to even
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        throw RunTimeError{Overflow};
    }
    return static_cast<int>(rounded);
}

// Two points of a line or corners of a box, in whole pixels.
struct PixelPoints {
    int x1, y1, x2, y2;
};

PixelPoints toPixels(double x1, double y1, double x2, double y2) {
    return {toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2)};
}

std::uint8_t colourNumber(int colour) {
    return static_cast<std::uint8_t>(colour & 15);
}

bool onScreen(int x, int y) {
    return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight;
}

class Plotter {
  public:
    Plotter(platform::DisplayMemory& display, std::uint8_t colour)
        : display_(display), colour_(colour) {}
    void set(int x, int y) {
        if (onScreen(x, y)) {
            display_.pixel(x, y) = colour_;
        }
    }

  private:
    platform::DisplayMemory& display_;
    std::uint8_t colour_;
};

// From the left end to the right one, so swapped end points set the same pixels. Pixels off
// the screen are traced and skipped: the part on the screen is exactly that of the whole line.
void traceLine(Plotter& plot, int x1, int y1, int x2, int y2) {
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x2 < 0 || x1 >= kGraphicsWidth || std::max(y1, y2) < 0 ||
        std::min(y1, y2) >= kGraphicsHeight) {
        return;
    }
    int x = x1;
    int y = y1;
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int yStep = y2 > y1 ? 1 : -1;
    plot.set(x, y);
    if (dy == 0) {
        while (x < x2) {
            plot.set(++x, y);
        }
    } else if (dx >= dy) {
        int d = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            if (d >= 0) {
                y += yStep;
                d += 2 * dy - 2 * dx;
            } else {
                d += 2 * dy;
            }
            plot.set(++x, y);
        }
    } else {
        int d = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            if (d >= 0) {
                ++x;
                d += 2 * dx - 2 * dy;
            } else {
                d += 2 * dx;
            }
            y += yStep;
            plot.set(x, y);
        }
    }
}

std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void traceEllipse(Plotter& plot, int cx, int cy, std::int64_t rx, std::int64_t ry) {
    auto setFour = [&](std::int64_t x, std::int64_t y) {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        plot.set(cx + px, cy + py);
        plot.set(cx + px, cy - py);
        plot.set(cx - px, cy - py);
        plot.set(cx - px, cy + py);
    };
    const std::int64_t r = std::max(rx, ry);
    const std::int64_t k = 100 * r * r;
    const std::int64_t a = k / (rx * rx);
    const std::int64_t b = k / (ry * ry);
    std::int64_t x = 0;
    std::int64_t y = ry;
    std::int64_t e = b * ry * ry - k;
    std::int64_t tx = 0;
    std::int64_t ty = 2 * b * ry;
    // Where the outline is flatter than 45 degrees x moves every step, y now and then.
    do {
        setFour(x, y);
        const std::int64_t c = tx + a;
        const std::int64_t s = ty - b;
        if (2 * e + 2 * c >= s) {
            --y;
            e -= s;
            ty = s - b;
        }
        ++x;
        e += c;
        tx = c + a;
    } while (tx < ty);
    // The steep part: y moves every step, x now and then.
    do {
        setFour(x, y);
        const std::int64_t c = tx + a;
        const std::int64_t s = ty - b;
        if (e + floorDivide(c, 2) <= s) {
            ++x;
            e += c;
            tx = c + a;
        }
        --y;
        e -= s;
        ty = s - b;
    } while (y >= 0);
}

}  // namespace

Drawing::Drawing(platform::Machine& machine, TextScreen& screen)
    : machine_(machine), screen_(screen) {}

void Drawing::drawLine(double x1, double y1, double x2, double y2) {
    drawLine(x1, y1, x2, y2, screen_.currentColour());
}

void Drawing::drawLine(double x1, double y1, double x2, double y2, int colour) {
    machine_.consoleOperation();
    requireGraphics();
    const PixelPoints p = toPixels(x1, y1, x2, y2);
    Plotter plot(screen_.display(), colourNumber(colour));
    traceLine(plot, p.x1, p.y1, p.x2, p.y2);
    screen_.markChanged();
}

void Drawing::fillBox(double x1, double y1, double x2, double y2) {
    fillBox(x1, y1, x2, y2, screen_.currentColour());
}

void Drawing::fillBox(double x1, double y1, double x2, double y2, int colour) {
    machine_.consoleOperation();
    requireGraphics();
    const PixelPoints p = toPixels(x1, y1, x2, y2);
    const int left = std::max(std::min(p.x1, p.x2), 0);
    const int right = std::min(std::max(p.x1, p.x2), kGraphicsWidth - 1);
    const int top = std::max(std::min(p.y1, p.y2), 0);
    const int bottom = std::min(std::max(p.y1, p.y2), kGraphicsHeight - 1);
    auto& display = screen_.display();
    const std::uint8_t ink = colourNumber(colour);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            display.pixel(x, y) = ink;
        }
    }
    screen_.markChanged();
}

void Drawing::drawCircle(double x, double y, double r, int colour) {
    machine_.consoleOperation();
    requireGraphics();
    const int cx = toPixel(x);
    const int cy = toPixel(y);
    const int rx = toPixel(r);
    const int ry = toPixel(r * kAspect);
    if (rx < 0 || ry < 0) {
        throw RunTimeError{IllegalFunctionCall};
    }
    Plotter plot(screen_.display(), colourNumber(colour));
    traceEllipse(plot, cx, cy, std::max(rx, 1), std::max(ry, 1));
    screen_.markChanged();
}

void Drawing::requireGraphics() const {
    if (!screen_.inGraphicsMode()) {
        throw RunTimeError{IllegalFunctionCall};
    }
}

}  // namespace console
