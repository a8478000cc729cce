/*
 * Draws the guide's strip as an indexed image and works out where it goes in a window.
 * drawGuidePanel starts a Canvas, writes the wrapped subtitle from the top and then adds either
 * the graph or the meter at the bottom. The pixel writes go through Canvas::fill, which clips them
 * to the panel, so the drawing functions need no bounds checks of their own. Positions are in
 * panel pixels from the top left. layoutWithPanel works apart from the drawing, in window pixels,
 * and shares just the panel's proportions with it.
 */
#include "platform/desktop/guide_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/window_help.h"
#include "platform/font8x8.h"

namespace platform::desktop {
namespace {

// Colour numbers of the palette.
constexpr std::uint8_t kBackground = 1;  // blue
constexpr std::uint8_t kWords = 15;
constexpr std::uint8_t kDim = 7;
constexpr std::uint8_t kBar = 11;
constexpr std::uint8_t kGoal = 10;
constexpr std::uint8_t kLost = 12;
constexpr std::uint8_t kTrack = 8;

constexpr int kGlyph = 8;
constexpr int kLineHeight = 10;
constexpr int kColumns = kPanelWidth / kGlyph;
constexpr int kWordLines = 8;  // at most, when nothing else is shown
// 128 - 30 - 2 = 96: the bar takes rows 96 to 105 and the words under it rows 110 to 117, inside
// the panel's 128.
constexpr int kMeterTop = kPanelHeight - 3 * kLineHeight - 2;

class Canvas {
  public:
    Canvas() : image_{kPanelWidth, kPanelHeight, {}} {
        image_.pixels.assign(static_cast<std::size_t>(kPanelWidth) * kPanelHeight, kBackground);
    }
    // The loop limits are cut to the panel, so a rectangle partly or wholly outside writes no
    // pixel beyond the image, and an empty one writes nothing.
    void fill(int x, int y, int width, int height, std::uint8_t colour) {
        for (int row = std::max(0, y); row < std::min(kPanelHeight, y + height); ++row) {
            for (int column = std::max(0, x); column < std::min(kPanelWidth, x + width); ++column) {
                image_.pixels[static_cast<std::size_t>(row * kPanelWidth + column)] = colour;
            }
        }
    }
    // A line of code page 437 at (x, y), as far as it fits.
    void write(int x, int y, const std::string& cp437, std::uint8_t colour) {
        for (std::size_t i = 0; i < cp437.size(); ++i) {
            // The cast keeps codes from 128 up positive where char is signed; otherwise they would
            // not name their glyph.
            const Glyph& shape = glyph(static_cast<std::uint8_t>(cp437[i]));
            const int left = x + static_cast<int>(i) * kGlyph;
            for (int gy = 0; gy < kGlyph; ++gy) {
                for (int gx = 0; gx < kGlyph; ++gx) {
                    // 0x80 is the leftmost pixel of a row. Clear bits are skipped, so what lies
                    // under the text shows through.
                    if ((shape[static_cast<std::size_t>(gy)] & (0x80 >> gx)) != 0) {
                        fill(left + gx, y + gy, 1, 1, colour);
                    }
                }
            }
        }
    }
    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    IndexedImage take() { return std::move(image_); }

  private:
    IndexedImage image_;
};

// A newline at the very end adds no empty line, but one in the middle does: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a newline, end is npos and the oversized count makes substr stop at the end of
        // the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Rounds to whole tenths before splitting, so a carry reaches the units: 9.96 becomes 100 tenths
// and then "10.0". Negative values show as "0.0".
std::string oneDecimal(double value) {
    const auto tenths = static_cast<long long>(std::llround(std::max(0.0, value) * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void drawMeter(Canvas& canvas, const MeterReading& meter) {
    using Shows = MeterReading::Shows;
    const int top = kMeterTop;
    // neededRate counts only once rateKnown is set; then zero or less stands for a weight that no
    // steady rate lifts.
    const std::string needed = !meter.rateKnown       ? "(working it out)"
                               : meter.neededRate > 0 ? oneDecimal(meter.neededRate) + " a second"
                                                      : "no steady rate wins it";
    if (meter.shows == Shows::Weight) {
        canvas.write(4, top + 4,
                     "Meter: " + oneDecimal(meter.weightKg) + " kg needs " + needed +
                         ". Your best: " + oneDecimal(meter.bestRate) + " a second.",
                     kWords);
        return;
    }
    // The bar's height from the losing line to the height that wins, and the rate.
    const int left = 4;
    const int width = kPanelWidth - 8;
    canvas.fill(left, top, width, 10, kTrack);
    // A height below the losing line gives an empty bar and one past the goal a full bar. The
    // lower bound of 1 keeps the division away from zero. Height 5 of 10 gives 0.5, or 316 of the
    // 632 pixels.
    const double share = std::clamp(meter.height / std::max(1.0, meter.winningHeight), 0.0, 1.0);
    const std::uint8_t colour = meter.over ? (meter.won ? kGoal : kLost) : kBar;
    canvas.fill(left, top, static_cast<int>(share * width), 10, colour);
    // Drawn after the bar so that a full bar doesn't cover the goal mark, which stands out two
    // pixels above and below it.
    canvas.fill(left + width - 2, top - 2, 2, 14, kGoal);
    canvas.write(4, top + 14,
                 "Height " + oneDecimal(std::max(0.0, meter.height)) + " of " +
                     oneDecimal(meter.winningHeight) + " rows. Presses " +
                     oneDecimal(meter.pressRate) + " a second; needed " + needed + ".",
                 kWords);
}

void drawGraph(Canvas& canvas, const PanelGraph& graph) {
    const int left = 4;
    const int width = kPanelWidth - 8;
    const int bottom = kPanelHeight - 14;
    const int height = 44;
    // A tenth of headroom keeps the goal line inside the graph, about 40 of its 44 rows up; higher
    // values are clamped to the top edge.
    const double top = std::max(graph.winningHeight, 1.0) * 1.1;
    canvas.fill(left, bottom - height, width, height, 0);
    const int goal = bottom - static_cast<int>(graph.winningHeight / top * height);
    for (int x = left; x < left + width; x += 4) {
        canvas.fill(x, goal, 2, 1, kGoal);
    }
    const std::size_t steps = std::max<std::size_t>(graph.heights.size(), 1);
    for (std::size_t i = 0; i < graph.heights.size(); ++i) {
        // Spreads the steps over the whole width whatever their number: four heights land at x =
        // 4, 162, 320 and 478.
        const int x =
            left + static_cast<int>(static_cast<double>(i) * width / static_cast<double>(steps));
        const double value = std::clamp(graph.heights[i], 0.0, top);
        canvas.fill(x, bottom - static_cast<int>(value / top * height), 2, 2,
                    graph.won ? kGoal : kLost);
    }
    canvas.write(4, bottom + 3, graph.caption, kWords);
}

}  // namespace

// The result is plain ASCII, so the graph can write it as code page 437 without converting it.
std::string liftCaption(const LiftTrace& lift) {
    const std::string needed =
        lift.neededRate > 0 ? oneDecimal(lift.neededRate) + " needed" : "no steady rate wins it";
    return oneDecimal(lift.weightKg) + " kg: " + (lift.won ? "won" : "lost") + " after " +
           oneDecimal(lift.seconds) + " s; best " + oneDecimal(lift.bestRate) +
           " presses a second, " + needed + ".";
}

IndexedImage drawGuidePanel(const PanelContent& content) {
    Canvas canvas;
    const bool below = content.meter || content.graph;
    // Two lines fit above the graph and five above the meter; further lines are dropped, so the
    // most important words belong first.
    const int wordLines = below ? (content.graph ? 5 : 8) - 3 : kWordLines;
    const std::vector<std::string> lines =
        wrapForHelpBox(splitLines(content.subtitle), kColumns - 1);
    for (int i = 0; i < std::min<int>(wordLines, static_cast<int>(lines.size())); ++i) {
        canvas.write(4, 4 + i * kLineHeight, lines[static_cast<std::size_t>(i)],
                     i == 0 ? kWords : kDim);
    }
    if (content.graph) {
        drawGraph(canvas, *content.graph);
    } else if (content.meter) {
        drawMeter(canvas, *content.meter);
    }
    return canvas.take();
}

// Takes the full output width unless the height is the tighter limit. For 1920 x 1080 the ratio
// 0.95 gives a width of 1136, a picture 852 high and a panel 227 high, placed at x = 392, y = 0.
PanelLayout layoutWithPanel(Size output) {
    // The picture and the panel together: 4 wide for each 3 + 4 * 128 / 640 high.
    const double ratio = 0.75 + static_cast<double>(kPanelHeight) / kPanelWidth;
    int width = output.width;
    if (width * ratio > output.height) {
        width = static_cast<int>(output.height / ratio);
    }
    const int pictureHeight = (width * 3 + 2) / 4;
    // Multiplied before dividing, since 128 / 640 in whole numbers would be 0.
    const int panelHeight = width * kPanelHeight / kPanelWidth;
    const int x = (output.width - width) / 2;
    const int y = (output.height - pictureHeight - panelHeight) / 2;
    return {{x, y, width, pictureHeight}, {x, y + pictureHeight, width, panelHeight}};
}

}  // namespace platform::desktop
