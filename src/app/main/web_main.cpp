// The game in the browser, its record in the browser's storage that the page mounts at
// /record. Every session is recorded in memory (a new record keeps its replay beside the
// record); a page opened to watch a replay plays it on its own record in memory instead.

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <variant>

#include "console/console.h"
#include "console/files.h"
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
#include "replays/lift_list.h"
#include "replays/watch.h"

namespace {

using namespace std::chrono_literals;
namespace script = platform::script;

const script::RecordingMachine* session = nullptr;  // the page's own game, while it runs
std::string answer;                                 // the last text handed to the page
std::optional<std::string> liftRecord;  // the page's record at start, for web_lift_script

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

// The page's record file, for a replay without a record line.
std::optional<std::string> pageRecord(platform::web::WebMachine& page) {
    return platform::readFileContents(page.files(), game::kRecordFileName,
                                      console::kLongestInputFile);
}

// Watches the replay on the page's screen, as often as the viewer starts it again: on its
// record line's record, or else on a copy of the page's record, in memory.
int watch(platform::web::WebMachine& page, const script::KeyScript& replay) {
    replays::WatchOptions options;
    options.onState = [](const script::WatchState& state) {
        web_watch_state(state.paused ? 1 : 0, state.speedQuarters, state.lift, state.lifts,
                        state.ended ? 1 : 0,
                        std::chrono::duration<double, std::milli>(state.watched).count());
    };
    return replays::watchReplay(page, replay, replay.recordFile ? std::nullopt : pageRecord(page),
                                options)
        .status;
}

int play(platform::web::WebMachine& page) {
    script::RecordingMachine::Options options;
    options.heading = "A session on the page: varstapunto --watch FILE shows it";
    options.recordFileAtStart =
        platform::readFileContents(page.files(), game::kRecordFileName, console::kLongestInputFile);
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

// The key script of one lift of `text` (played on the page's record when it has no record
// line): `which` is its number, 1 for the first; 0 the last lift, -1 the last that set a
// record. "" when there is no such lift, or it can't be played alone.
EMSCRIPTEN_KEEPALIVE const char* web_lift_script(const char* text, int which) {
    static std::string lifted;
    lifted.clear();
    const auto listed = replays::listLifts(text, liftRecord);
    const auto* list = std::get_if<replays::LiftList>(&listed);
    if (list == nullptr || list->lifts.empty()) {
        return lifted.c_str();
    }
    const replays::Lift* lift = nullptr;
    if (which == 0) {
        lift = &list->lifts.back();
    } else if (which < 0) {
        lift = replays::lastRecordLift(*list);
    } else if (static_cast<std::size_t>(which) <= list->lifts.size()) {
        lift = &list->lifts[static_cast<std::size_t>(which - 1)];
    }
    if (lift != nullptr && lift->script) {
        lifted = *lift->script;
    }
    return lifted.c_str();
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

// What escapes a run (no memory left, say) is said on the page, and fails the run: the page
// shows that the game ended and how, rather than stopping with no word.
int main() try {
    const auto text = replayToWatch();
    std::optional<std::variant<script::KeyScript, script::ScriptError>> parsed;
    if (text) {
        parsed = script::parseKeyScript(*text);
    }
    auto* replay = parsed ? std::get_if<script::KeyScript>(&*parsed) : nullptr;
    // A replay's viewer is told what the lifter does.
    guide::Guide guide(replay != nullptr);
    platform::web::WebMachine page("/record", &guide);
    liftRecord = pageRecord(page);
    if (replay != nullptr) {
        return watch(page, *replay);
    }
    if (parsed) {
        // A malformed replay: the page says what is wrong, and the game is the player's own.
        web_replay_refused(errorText(std::get<script::ScriptError>(*parsed)).c_str());
    }
    return play(page);
} catch (const std::exception& failure) {
    web_say(failure.what());
    return 1;
}
