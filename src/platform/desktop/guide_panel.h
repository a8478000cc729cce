#pragma once

// The strip under the window's picture: what the guide says (the subtitle), and the lift
// meter or the last lift's graph, drawn in the game's own 8 x 8 font and colour numbers, so
// that every desktop window shows the same panel. It is never part of the picture.

#include <optional>
#include <string>
#include <vector>

#include "platform/guidance.h"
#include "platform/screen_fit.h"
#include "platform/screen_image.h"

namespace platform::desktop {

// The panel's size in its own pixels: 80 characters a line, and room for four lines of words
// and the meter's two (or a graph of the same height).
inline constexpr int kPanelWidth = 640;
inline constexpr int kPanelHeight = 128;

// One lift's course, as the panel's graph draws it.
struct PanelGraph {
    std::vector<double> heights;  // the bar's height at each step, rows above the losing line
    double winningHeight = 0;
    bool won = false;
    std::string caption;  // "100 kg: won after 3.4 s, best 12 a second (10.4 needed)"
};

struct PanelContent {
    std::string subtitle;  // UTF-8, lines apart by "\n"
    std::optional<MeterReading> meter;
    std::optional<PanelGraph> graph;  // shown instead of the meter
};

IndexedImage drawGuidePanel(const PanelContent& content);

// The words under a lift's graph: "100.0 kg: won after 3.4 s; best 12.0 presses a second,
// 10.4 needed."
std::string liftCaption(const LiftTrace& lift);

// Where the picture and the panel under it go in a window's output: the 4:3 picture as large
// as fits above the panel, the panel as wide as the picture and in its proportion, the two
// centred together.
struct PanelLayout {
    Rect picture;
    Rect panel;
};
PanelLayout layoutWithPanel(Size output);

}  // namespace platform::desktop
