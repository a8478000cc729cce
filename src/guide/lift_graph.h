#pragma once

// The graph of a lift, as an SVG picture: the bar's height over time against the height that
// wins, the presses counted a second over time against the rate the weight needs, the moment
// the lift was won or lost, with axes, units and the weight.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "guide/lift_meter.h"

namespace guide {

// SVG text (UTF-8) of `lift`; `neededRate` is the steady rate its weight needs (none: no rate
// wins it).
std::string liftGraphSvg(const LiftCourse& lift, std::optional<double> neededRate);

// The file of the graph of lift `number` (from 1): `first` itself for the first lift, then
// FILE-2.svg, FILE-3.svg ... beside it (with `first`'s ".svg" taken off before the number).
std::string graphFileName(std::string_view first, int number);

// The graph of every lift that a key script plays (on the simulated PC, on its record line's
// record or else on `record`), in order; the parser's words ("line N: ...") for a malformed
// script.
std::variant<std::vector<std::string>, std::string> liftGraphsOfScript(
    std::string_view keyScript, const std::optional<std::string>& record);

}  // namespace guide
