#include "records/lift_graph.h"

namespace records {

std::optional<std::string> liftGraphSvg(const std::string&) {
    return std::nullopt;
}

}  // namespace records
