#pragma once

// A lift's graph as an SVG picture, drawn from its script.

#include <optional>
#include <string>

namespace records {

// Nothing when this build draws no graphs.
std::optional<std::string> liftGraphSvg(const std::string& script);

}  // namespace records
