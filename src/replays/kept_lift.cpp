/*
 * Replays the kept script on a simulated PC whose in-memory files start with the script's own
 * record, then compares the record file left there with the standing one.
 */
#include "replays/kept_lift.h"

#include <variant>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/memory_file_system.h"
#include "platform/script/key_script.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace replays {

using namespace std::chrono_literals;

bool keptLiftStands(std::string_view keptLift, std::string_view standingRecord) {
    auto parsed = platform::script::parseKeyScript(keptLift);
    const auto* script = std::get_if<platform::script::KeyScript>(&parsed);
    if (script == nullptr || !script->recordFile) {
        return false;  // no record to start from: not a replay the recorder keeps
    }
    platform::MemoryFileSystem memory;
    memory.put(game::kRecordFileName, *script->recordFile);
    platform::simulated_pc::SimulatedPc::Options options;
    options.startTimeOfDay = script->startTimeOfDay.value_or(12h);
    options.echoTerminal = false;
    platform::simulated_pc::SimulatedPc pc(options, memory);
    platform::script::playScript(pc, *script);
    console::runProgram(pc, game::run);  // what it saved decides, not how it ended
    const std::string* saved = memory.find(game::kRecordFileName);
    // The file must also have changed: a replay that saves nothing leaves its starting record,
    // which could equal the standing one without a new record having been set.
    return saved != nullptr && *saved != *script->recordFile && *saved == standingRecord;
}

}  // namespace replays
