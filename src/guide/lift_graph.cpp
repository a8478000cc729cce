/*
 * Draws lifts as SVG graphs and can play a key script on a simulated PC to obtain those lifts. For
 * a script, the meter observes the game and hands over each lift as it ends, and the graph is
 * drawn inside that callback. Drawing takes two passes over the samples: the first finds the
 * ranges that fix the axes, the second maps each sample to a point on the curves. Elements are
 * appended in painting order, so later ones lie on top.
 */
#include "guide/lift_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/memory_file_system.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace guide {
namespace {

using namespace std::chrono_literals;

// The picture and its plot, in SVG units.
constexpr double kWidth = 640;
// The opening svg element repeats the width and height as literals, in its size and in its
// viewBox, so they must change together.
constexpr double kHeight = 400;
// These edges leave a plot 500 wide and 280 high; the margins around it hold the ticks, labels and
// heading.
constexpr double kLeft = 70;
constexpr double kRight = 570;
constexpr double kTop = 60;
constexpr double kBottom = 340;

// The height and rate colours each join a curve to its axis, ticks and label, which is how a
// reader tells the two scales apart.
constexpr std::string_view kHeightColour = "#1f5fbf";
constexpr std::string_view kRateColour = "#c25e00";
constexpr std::string_view kWonColour = "#1d8a3a";
constexpr std::string_view kLostColour = "#b3261e";

// `value` with `places` decimals, whatever the locale.
std::string decimal(double value, int places) {
    // Rounding the scaled value as a whole lets a carry reach the integer part: 9.96 with one
    // place becomes 100, then "10.0".
    const double scale = std::pow(10.0, places);
    const auto scaled = static_cast<std::int64_t>(std::llround(std::abs(value) * scale));
    std::string text = std::to_string(scaled / static_cast<std::int64_t>(scale));
    if (places > 0) {
        std::string fraction = std::to_string(scaled % static_cast<std::int64_t>(scale));
        // The remainder loses its leading zeros as a number, so they are put back: 1.05 with two
        // places leaves 5, padded to "05".
        fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
        text += "." + fraction;
    }
    // A negative value that rounds to zero gets no sign: -0.04 with one place gives "0.0".
    return (value < 0 && scaled != 0 ? "-" : "") + text;
}

std::string number(double value) {
    return decimal(value, 1);
}

// A step of a scale that gives some five ticks up to `top`.
double tickStep(double top) {
    // Takes the smallest step that cuts the range into at most seven parts: for 12, a step of 1
    // gives 12 parts and 2 gives 6, so 2 is chosen. Above 350 the step is 100.
    for (const double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        if (top / step <= 7) {
            return step;
        }
    }
    return 100;
}

// Maps seconds to x; `top` is a divisor and must be above 0. With a top of 10, second 5 falls at x
// 320.
struct Scale {
    double top;
    double x(double seconds) const { return kLeft + seconds / top * (kRight - kLeft); }
};

// Maps a height or a rate to y. SVG's y grows downwards, so values are subtracted from the bottom
// edge: half of `top` gives 200.
struct Axis {
    double top;
    double y(double value) const { return kBottom - value / top * (kBottom - kTop); }
};

// `words` and `extra` are inserted as they stand, so they must already be valid in XML, and
// `extra` must begin with a space because it follows a closing quote directly.
std::string text(double x, double y, std::string_view anchor, std::string_view cssClass,
                 const std::string& words, std::string_view extra = "") {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" +
           std::string(anchor) + "\" class=\"" + std::string(cssClass) + "\"" + std::string(extra) +
           ">" + words + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, std::string_view cssClass,
                 std::string_view stroke, std::string_view extra = "") {
    return "<line class=\"" + std::string(cssClass) + "\" x1=\"" + number(x1) + "\" y1=\"" +
           number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) + "\" stroke=\"" +
           std::string(stroke) + "\"" + std::string(extra) + "/>\n";
}

}  // namespace

std::string liftGraphSvg(const LiftCourse& lift, std::optional<double> neededRate) {
    double lastSecond = 0;
    // Starting from the needed rate, and below from the winning height, keeps both target lines
    // inside the plot even when the lift never came near them.
    double highestRate = neededRate.value_or(0);
    double highestBar = winningHeight();
    for (const LiftSample& sample : lift.samples) {
        lastSecond = std::max(lastSecond, sample.seconds);
        highestRate = std::max(highestRate, sample.pressRate);
        highestBar = std::max(highestBar, sample.height);
    }
    // At least one second, so a lift without samples does not divide by zero; 7.3 seconds gives an
    // axis of 8.
    const Scale time{std::max(1.0, std::ceil(lastSecond))};
    // Rounds up to a multiple of ten with at least one row to spare: a highest bar of 20 gives 30,
    // not 20.
    const Axis heights{std::ceil((highestBar + 1) / 10) * 10};
    // A fifth more plus one leaves headroom and keeps the top above 0 when nothing was pressed. A
    // highest rate of 10 gives 13, a step of 2 and a top of 14.
    const double rateStep = tickStep(highestRate * 1.2 + 1);
    const Axis rates{std::ceil((highestRate * 1.2 + 1) / rateStep) * rateStep};

    const std::string weight = decimal(lift.weight.kilograms, 0) + " kg";
    const std::string outcome = !lift.ended ? "not over" : lift.won ? "won" : "lost";
    const std::string heading = "Lift of " + weight + ": " + outcome +
                                (lift.ended ? " after " + number(lastSecond) + " s" : "");
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"400\" "
        "viewBox=\"0 0 640 400\" font-family=\"sans-serif\" font-size=\"13\" "
        "role=\"img\">\n";
    svg += "<title>" + heading + "</title>\n";
    svg += "<rect width=\"" + number(kWidth) + "\" height=\"" + number(kHeight) +
           "\" fill=\"#ffffff\"/>\n";
    svg += text(kWidth / 2, 28, "middle", "heading", heading, " font-size=\"16\"");

    // The axes: time along the bottom, the bar's height on the left, presses on the right.
    svg += "<g class=\"axes\" stroke-width=\"1\">\n";
    svg += line(kLeft, kBottom, kRight, kBottom, "axis time", "#000000");
    svg += line(kLeft, kTop, kLeft, kBottom, "axis height", kHeightColour);
    svg += line(kRight, kTop, kRight, kBottom, "axis rate", kRateColour);
    const double timeStep = tickStep(time.top);
    // The time axis ends on a whole second, not necessarily on a tick: a top of 9 has a step of 2,
    // and its last tick is at 8.
    for (double s = 0; s <= time.top + 1e-9; s += timeStep) {
        svg += line(time.x(s), kBottom, time.x(s), kBottom + 5, "tick", "#000000");
        svg += text(time.x(s), kBottom + 19, "middle", "tick-label", decimal(s, 0));
    }
    // The top is a multiple of ten, so the fixed step of 10 always puts a tick at the very end of
    // the axis.
    for (double h = 0; h <= heights.top + 1e-9; h += 10) {
        svg += line(kLeft - 5, heights.y(h), kLeft, heights.y(h), "tick", kHeightColour);
        svg += text(kLeft - 8, heights.y(h) + 4, "end", "tick-label", decimal(h, 0));
    }
    for (double r = 0; r <= rates.top + 1e-9; r += rateStep) {
        svg += line(kRight, rates.y(r), kRight + 5, rates.y(r), "tick", kRateColour);
        svg += text(kRight + 8, rates.y(r) + 4, "start", "tick-label", decimal(r, 0));
    }
    svg += "</g>\n";
    svg += text((kLeft + kRight) / 2, kBottom + 42, "middle", "axis-label", "time (s)");
    // The label turns about its own anchor point, so the x and y inside rotate must equal those
    // passed to text, or it would swing away from the axis.
    svg += text(18, (kTop + kBottom) / 2, "middle", "axis-label",
                "bar height (rows above the losing line)",
                " transform=\"rotate(-90 18 " + number((kTop + kBottom) / 2) + ")\" fill=\"" +
                    std::string(kHeightColour) + "\"");
    const double rateLabelX = kWidth - 18;
    svg += text(rateLabelX, (kTop + kBottom) / 2, "middle", "axis-label",
                "presses a second (over the last second)",
                " transform=\"rotate(90 " + number(rateLabelX) + " " +
                    number((kTop + kBottom) / 2) + ")\" fill=\"" + std::string(kRateColour) + "\"");

    // The lines to reach: the height that wins, the rate the weight needs.
    svg += line(kLeft, heights.y(winningHeight()), kRight, heights.y(winningHeight()),
                "winning-height", kWonColour, " stroke-dasharray=\"6 4\" stroke-width=\"1.5\"");
    svg += text(kLeft + 6, heights.y(winningHeight()) - 6, "start", "winning-height",
                "winning height " + decimal(winningHeight(), 0) + " rows",
                " fill=\"" + std::string(kWonColour) + "\"");
    // Without a needed rate there is no line to draw, so a sentence near the top of the plot says
    // so instead.
    if (neededRate) {
        svg += line(kLeft, rates.y(*neededRate), kRight, rates.y(*neededRate), "needed-rate",
                    kRateColour, " stroke-dasharray=\"2 4\" stroke-width=\"1.5\"");
        svg += text(kRight - 6, rates.y(*neededRate) - 6, "end", "needed-rate",
                    "needed: " + number(*neededRate) + " a second",
                    " fill=\"" + std::string(kRateColour) + "\"");
    } else {
        svg += text(kRight - 6, kTop + 14, "end", "needed-rate", "no steady rate wins this weight",
                    " fill=\"" + std::string(kRateColour) + "\"");
    }

    // The curves.
    std::string heightPoints;
    std::string ratePoints;
    for (const LiftSample& sample : lift.samples) {
        // The axis starts at 0, so a bar below the losing line is drawn on the bottom edge instead
        // of running into the time labels. Both curves share the same x for a sample.
        heightPoints += number(time.x(sample.seconds)) + "," +
                        number(heights.y(std::max(0.0, sample.height))) + " ";
        ratePoints +=
            number(time.x(sample.seconds)) + "," + number(rates.y(sample.pressRate)) + " ";
    }
    // The rate goes first so that the thicker height curve lies over it where they cross.
    svg += "<polyline class=\"rate\" fill=\"none\" stroke=\"" + std::string(kRateColour) +
           "\" stroke-width=\"1.5\" points=\"" + ratePoints + "\"/>\n";
    svg += "<polyline class=\"height\" fill=\"none\" stroke=\"" + std::string(kHeightColour) +
           "\" stroke-width=\"2.5\" points=\"" + heightPoints + "\"/>\n";

    // The moment it was won or lost.
    if (lift.ended) {
        const std::string_view colour = lift.won ? kWonColour : kLostColour;
        svg += line(time.x(lastSecond), kTop, time.x(lastSecond), kBottom, "outcome", colour,
                    " stroke-width=\"1.5\"");
        // The label is anchored at its end, just left of the line, so it does not run off the
        // right side when the lift ends near the edge of the plot.
        svg += text(time.x(lastSecond) - 4, kTop - 6, "end", "outcome",
                    outcome + " at " + number(lastSecond) + " s",
                    " fill=\"" + std::string(colour) + "\"");
    }
    svg += "</svg>\n";
    return svg;
}

std::string graphFileName(std::string_view first, int number) {
    // For a `first` of "lift.svg", number 1 gives "lift.svg" and 2 gives "lift-2.svg"; a name
    // without the suffix, "lift", gives "lift-2".
    if (number <= 1) {
        return std::string(first);
    }
    constexpr std::string_view kSuffix = ".svg";
    const std::string_view stem =
        first.ends_with(kSuffix) ? first.substr(0, first.size() - kSuffix.size()) : first;
    return std::string(stem) + "-" + std::to_string(number) +
           (first.ends_with(kSuffix) ? std::string(kSuffix) : std::string());
}

std::variant<std::vector<std::string>, std::string> liftGraphsOfScript(
    std::string_view keyScript, const std::optional<std::string>& record) {
    auto parsed = platform::script::parseKeyScript(keyScript);
    if (const auto* error = std::get_if<platform::script::ScriptError>(&parsed)) {
        return "line " + std::to_string(error->line) + ": " + error->message;
    }
    const auto& script = std::get<platform::script::KeyScript>(parsed);
    platform::MemoryFileSystem files;  // the run writes nothing of its caller's
    // The script's own record wins over the caller's. With neither, no record file is put in place
    // and the game starts without one.
    if (const auto played = script.recordFile ? script.recordFile : record) {
        files.put(game::kRecordFileName, *played);
    }
    platform::simulated_pc::SimulatedPc::Options options;
    options.startTimeOfDay = script.startTimeOfDay.value_or(12h);
    options.echoTerminal = false;
    platform::simulated_pc::SimulatedPc pc(options, files);
    platform::script::playScript(pc, script);
    NeededRates rates;
    LiftMeter meter(rates);
    std::vector<std::string> graphs;
    // This must be set before the program runs, since lifts are reported during the run. The
    // callback holds references to the locals here, which outlive the run. A lift still going when
    // the run stops is never reported and so has no graph.
    meter.onLiftEnded([&](const LiftCourse& lift) {
        graphs.push_back(liftGraphSvg(lift, meter.neededRate(lift)));
    });
    console::runProgram(pc, [&](console::Console& console) { game::runObserved(console, meter); });
    return graphs;
}

}  // namespace guide
