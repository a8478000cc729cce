// The game in the browser, its record in the browser's storage that the page mounts at
// /record. Every session is recorded in memory (a new record keeps its replay beside the
// record); a page opened to watch a replay plays it on its own record in memory instead.

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <variant>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "guide/guide.h"
#include "platform/file_contents.h"
#include "platform/headless/simulated_pc.h"
#include "platform/memory_file_system.h"
#include "platform/script/key_script.h"
#include "platform/script/recording_machine.h"
#include "platform/script/replay.h"
#include "platform/script/watching_machine.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_machine.h"

namespace {

using namespace std::chrono_literals;
namespace script = platform::script;

const script::RecordingMachine* session = nullptr;  // the page's own game, while it runs
std::string answer;                                 // the last text handed to the page

// The replay the page was opened to watch, if any.
std::optional<std::string> replayToWatch() {
    char* text = web_watch_script();
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string script(text);
    std::free(text);
    return script;
}

std::string errorText(const script::ScriptError& error) {
    return "line " + std::to_string(error.line) + ": " + error.message;
}

// Watches the replay on the page's screen: on its record line's record, or else on a copy of
// the page's record, in memory.
int watch(platform::web::WebMachine& page, script::KeyScript& replay) {
    platform::MemoryFileSystem memory;
    if (const auto record = replay.recordFile
                                ? replay.recordFile
                                : platform::readFileContents(page.files(), game::kRecordFileName)) {
        memory.put(game::kRecordFileName, *record);
    }
    platform::headless::SimulatedPc::Options options;
    options.startTimeOfDay = replay.startTimeOfDay.value_or(12h);
    options.echoTerminal = false;
    platform::headless::SimulatedPc pc(options, memory);
    script::playScript(pc, replay);
    script::WatchingMachine watching(pc, page);
    return console::runProgram(watching, game::run);
}

int play(platform::web::WebMachine& page) {
    script::RecordingMachine::Options options;
    options.heading = "A session on the page: varstapunto --watch FILE shows it";
    options.recordFileAtStart = platform::readFileContents(page.files(), game::kRecordFileName);
    options.recordFileName = game::kRecordFileName;
    options.keptReplayName = "record-lift.keys";
    options.report = [](const std::string& message) { web_say(message.c_str()); };
    script::RecordingMachine recorder(page, std::move(options));
    session = &recorder;
    const int status = console::runProgram(recorder, game::run);
    answer = recorder.script();  // the session stays for save-replay after the end
    session = nullptr;
    return status;
}

}  // namespace

extern "C" {

// The page's session so far as a key script.
EMSCRIPTEN_KEEPALIVE const char* web_session_script() {
    if (session != nullptr) {
        answer = session->script();
    }
    return answer.c_str();
}

// What is wrong with a key script, as "line N: what is wrong"; "" when nothing is.
EMSCRIPTEN_KEEPALIVE const char* web_script_error(const char* text) {
    static std::string error;
    const auto parsed = script::parseKeyScript(text);
    const auto* failure = std::get_if<script::ScriptError>(&parsed);
    error = failure == nullptr ? "" : errorText(*failure);
    return error.c_str();
}
}

int main() {
    const auto text = replayToWatch();
    std::optional<std::variant<script::KeyScript, script::ScriptError>> parsed;
    if (text) {
        parsed = script::parseKeyScript(*text);
    }
    auto* replay = parsed ? std::get_if<script::KeyScript>(&*parsed) : nullptr;
    // A replay's viewer is told what the lifter does.
    guide::Guide guide(replay != nullptr);
    platform::web::WebMachine page("/record", &guide);
    if (replay != nullptr) {
        return watch(page, *replay);
    }
    if (parsed) {
        // A malformed replay: the page says what is wrong, and the game is the player's own.
        web_replay_refused(errorText(std::get<script::ScriptError>(*parsed)).c_str());
    }
    return play(page);
}
