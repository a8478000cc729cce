// A posted script replayed, its heaviest won lift found and its presses timed.

#include "records/replay_verdict.h"

#include <vector>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/cp437.h"
#include "platform/memory_file_system.h"
#include "platform/script/key_script.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "records/press_pace.h"
#include "replays/lift_list.h"

namespace records {
namespace {

namespace script = platform::script;

Refusal malformed(int line, const std::string& message) {
    return Refusal{400, "line " + std::to_string(line) + ": " + message};
}

// Whether the record line's check number fails, so that the game stops before its title: the
// game run on that record alone, with no key, as the replay began.
bool recordIsRefused(const std::string& recordFile) {
    platform::MemoryFileSystem files;
    files.put(game::kRecordFileName, recordFile);
    platform::simulated_pc::SimulatedPc::Options options;
    options.echoTerminal = false;
    platform::simulated_pc::SimulatedPc pc(options, files);
    console::runProgram(pc, game::run);
    // The tamper stop says so on the terminal, before any screen mode is set.
    return pc.terminalOutput().find("TSOT TSOT") != std::string::npos;
}

// The presses that count in a lift: "j" and "k" in strict turn, from the key after the one
// that started it to its result.
std::vector<std::chrono::nanoseconds> countedPresses(const script::KeyScript& keys,
                                                     const replays::Lift& lift) {
    std::vector<std::chrono::nanoseconds> times;
    char last = 0;
    const auto take = [&](std::chrono::nanoseconds at, const platform::KeyEvent& key) {
        const char code = static_cast<char>(key.code);
        if ((code == 'j' || code == 'k') && code != last) {
            times.push_back(at);
            last = code;
        }
    };
    bool startSkipped = false;
    for (const script::ScriptEvent& event : keys.events) {
        if (event.at < lift.startedAt || event.at > lift.resultAt) {
            continue;
        }
        const auto press = [&](const platform::KeyEvent& key) {
            if (!startSkipped && event.at == lift.startedAt) {
                startSkipped = true;  // the key that started the lift
                last = static_cast<char>(key.code);
                return;
            }
            take(event.at, key);
        };
        if (const auto* key = std::get_if<platform::KeyEvent>(&event.action)) {
            press(*key);
        } else if (const auto* typed = std::get_if<script::TypedKeys>(&event.action)) {
            for (const platform::KeyEvent& typedKey : typed->keys) {
                press(typedKey);
            }
        }
    }
    return times;
}

}  // namespace

std::variant<ScriptFacts, Refusal> readScript(std::string_view text) {
    // The table keeps the script as text: UTF-8, line by line.
    int line = 1;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == '\n') {
            ++line;
            ++pos;
        } else if (text[pos] == '\0' || !platform::decodeUtf8(text, pos)) {
            return malformed(line, "not UTF-8 text");
        }
    }
    const auto parsed =
        script::parseKeyScript(text, script::ScriptSink{[](const auto&) {}, [](auto&&) {}});
    if (const auto* error = std::get_if<script::ScriptError>(&parsed)) {
        return malformed(error->line, error->message);
    }
    const auto& header = std::get<script::KeyScript>(parsed);
    if (!header.recordFile) {
        return Refusal{400,
                       "the script has no record line: a lift is proved on the record it "
                       "started from"};
    }
    const auto record = script::recordLine(*header.recordFile);
    return ScriptFacts{record ? record->substr(std::string_view("record ").size()) : std::string()};
}

Verdict replayVerdict(std::string_view text) {
    const auto facts = readScript(text);
    if (const auto* refusal = std::get_if<Refusal>(&facts)) {
        return *refusal;
    }
    const auto keys = std::get<script::KeyScript>(script::parseKeyScript(text));
    const auto listed = replays::listLifts(text, std::nullopt);
    if (const auto* error = std::get_if<script::ScriptError>(&listed)) {
        return malformed(error->line, error->message);
    }
    const auto& list = std::get<replays::LiftList>(listed);
    const replays::Lift* lift = replays::heaviestWonLift(list);
    if (lift == nullptr) {
        if (list.lifts.empty() && recordIsRefused(*keys.recordFile)) {
            return Refusal{422,
                           "the record line's check number is wrong: the game stops with "
                           "\"Olet muuttanut enn\u00e4tyksi\u00e4!!! TSOT TSOT!!!\""};
        }
        return Refusal{422, "no lift in the script was won"};
    }
    const auto presses = countedPresses(keys, *lift);
    return ProvedLift{static_cast<int>(lift->weightKg), lift->name, pressPace(presses).assisted()};
}

}  // namespace records
