// The graph of an entry's lift: the guide's graph of the heaviest lift the script wins.

#include "records/lift_graph.h"

#include "guide/lift_graph.h"
#include "replays/lift_list.h"

namespace records {

std::optional<std::string> liftGraphSvg(const std::string& script) {
    const auto listed = replays::listLifts(script, std::nullopt);
    const auto* list = std::get_if<replays::LiftList>(&listed);
    const replays::Lift* lift = list != nullptr ? replays::heaviestWonLift(*list) : nullptr;
    if (lift == nullptr) {
        return std::nullopt;
    }
    auto drawn = guide::liftGraphsOfScript(script, std::nullopt);
    auto* graphs = std::get_if<std::vector<std::string>>(&drawn);
    // The graphs come one a lift in the script's order, as the lifts are numbered.
    if (graphs == nullptr || lift->number < 1 ||
        static_cast<std::size_t>(lift->number) > graphs->size()) {
        return std::nullopt;
    }
    return std::move((*graphs)[static_cast<std::size_t>(lift->number - 1)]);
}

}  // namespace records
