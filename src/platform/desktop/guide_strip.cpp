/*
 * Gathers the panel's content from the guidance: the words first, then the meter, then the graph,
 * which needs the meter switched on.
 */
#include "platform/desktop/guide_strip.h"

#include <utility>

namespace platform::desktop {

PanelContent stripContent(Guidance& guidance, const DisplayMemory& display, InputKind input,
                          bool meterShown, bool englishTold) {
    PanelContent content;
    content.subtitle = guidance.wordsFor(display, {}, input).subtitle;
    // An empty subtitle stays empty. As the last line, the hint is the first to go when the panel
    // runs short of room.
    if (!englishTold && !content.subtitle.empty()) {
        content.subtitle += "\nT shows the picture in English.";
    }
    const MeterReading meter = guidance.meter();
    if (!meterShown || meter.shows == MeterReading::Shows::Nothing) {
        return content;
    }
    content.meter = meter;
    if (meter.over) {
        // Without a recorded lift the finished meter stays in view.
        if (const auto lift = guidance.lastLift()) {
            PanelGraph graph;
            graph.heights = lift->heights;
            graph.winningHeight = lift->winningHeight;
            graph.won = lift->won;
            graph.caption = liftCaption(*lift);
            content.graph = std::move(graph);
        }
    }
    return content;
}

}  // namespace platform::desktop
