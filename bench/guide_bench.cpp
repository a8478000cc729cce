// For bench/guide.sh: what the window's strip costs a picture. A session of a won and a lost
// lift (SCRIPT) is played on the simulated PC with the guide following it; at every step of a
// lift the strip's meter is read and drawn, and at each result its graph, as the window does
// at each picture. Prints the median and the highest cost of each, in milliseconds.
//   varstapunto-guide-bench SCRIPT

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "guide/guide.h"
#include "platform/desktop/guide_panel.h"
#include "platform/memory_file_system.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration taken) {
    return std::chrono::duration<double, std::milli>(taken).count();
}

void report(const char* what, std::vector<double> costs) {
    if (costs.empty()) {
        std::printf("%s: none\n", what);
        return;
    }
    std::sort(costs.begin(), costs.end());
    std::printf("%s: %zu pictures, median %.4f ms, p99 %.4f ms, highest %.4f ms\n", what,
                costs.size(), costs[costs.size() / 2], costs[costs.size() * 99 / 100],
                costs.back());
}

// Follows the game beside the guide and draws the strip as the window would.
class StripCost : public game::LiftObserver {
  public:
    explicit StripCost(guide::Guide& guide) : guide_(guide) {}

    std::vector<double> meter;
    std::vector<double> graph;

    void weightShown(const game::GameVariables& v) override { guide_.lifts().weightShown(v); }
    void liftStarted(const game::GameVariables& v) override { guide_.lifts().liftStarted(v); }
    void liftStepped(const game::GameVariables& v, bool pushed) override {
        guide_.lifts().liftStepped(v, pushed);
        const auto start = Clock::now();
        platform::desktop::PanelContent content;
        content.meter = guide_.meter();
        const auto panel = platform::desktop::drawGuidePanel(content);
        meter.push_back(milliseconds(Clock::now() - start));
        kept_ += panel.pixels[0];
    }
    void liftEnded(const game::GameVariables& v) override {
        guide_.lifts().liftEnded(v);
        for (int picture = 0; picture < 100; ++picture) {
            const auto start = Clock::now();
            platform::desktop::PanelContent content;
            content.meter = guide_.meter();
            const auto lift = guide_.lastLift();
            platform::desktop::PanelGraph drawn;
            drawn.heights = lift->heights;
            drawn.winningHeight = lift->winningHeight;
            drawn.caption = platform::desktop::liftCaption(*lift);
            content.graph = drawn;
            const auto panel = platform::desktop::drawGuidePanel(content);
            graph.push_back(milliseconds(Clock::now() - start));
            kept_ += panel.pixels[0];
        }
    }
    int kept() const { return kept_; }

  private:
    guide::Guide& guide_;
    int kept_ = 0;  // what was drawn, so that the drawing is not left out
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: varstapunto-guide-bench SCRIPT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto parsed = platform::script::parseKeyScript(text);
    auto* script = std::get_if<platform::script::KeyScript>(&parsed);
    if (script == nullptr || !script->recordFile) {
        std::fprintf(stderr, "%s: not a key script with a record line\n", argv[1]);
        return 2;
    }
    platform::MemoryFileSystem files;
    files.put(game::kRecordFileName, *script->recordFile);
    platform::simulated_pc::SimulatedPc::Options options;
    options.echoTerminal = false;
    platform::simulated_pc::SimulatedPc pc(options, files);
    platform::script::playScript(pc, *script);
    guide::Guide guide;
    // The needed rates searched first: the window does that a lift a picture on the play
    // screen, before any lift.
    StripCost cost(guide);
    console::runProgram(pc, [&](console::Console& console) { game::runObserved(console, cost); });
    report("meter in a lift, read and drawn", cost.meter);
    report("graph after a lift, read and drawn", cost.graph);
    return cost.kept() == -1 ? 1 : 0;
}
