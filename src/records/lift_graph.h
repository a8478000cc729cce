#pragma once

// An entry's graph as an SVG picture, drawn from its script: the lift that entered it.

#include <optional>
#include <string>

namespace records {

// Nothing when the script wins no lift (so that it is no entry of the table).
std::optional<std::string> liftGraphSvg(const std::string& script);

}  // namespace records
