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
#include "guide/lift_graph.h"
#include "platform/cp437.h"
#include "platform/file_contents.h"
#include "platform/headless/simulated_pc.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "platform/script/key_script.h"
#include "platform/script/recording_machine.h"
#include "platform/script/replay.h"
#include "platform/script/watching_machine.h"
#include "platform/web/page_calls.h"
#include "platform/web/watched_replay.h"
#include "platform/web/web_machine.h"
#include "replays/kept_lift.h"
#include "replays/lift_list.h"
#include "replays/watch.h"

namespace {

using namespace std::chrono_literals;
namespace script = platform::script;

// Where the page keeps the record, and the replay of the lift that set it (replays::kKeptLiftName).
constexpr const char* kRecordDirectory = "/record";

const script::RecordingMachine* session = nullptr;  // the page's own game, while it runs
std::optional<bool> sessionKept;        // what the session said of its last record's kept lift
guide::Guide* pageGuide = nullptr;      // what the page is told around the picture
std::string answer;                     // the last text handed to the page
std::optional<std::string> liftRecord;  // the page's record at start, for web_lift_script

// Whether the kept lift in storage is the stored record's own lift, replayed once (before the
// game starts: never a game inside the page's game, whose stack it would share).
bool storedKeptLiftStands() {
    static std::optional<bool> stands;
    if (!stands) {
        const auto files = platform::host::directoryFiles(kRecordDirectory);
        const auto lift = platform::readFileContents(*files, replays::kKeptLiftName,
                                                     platform::web::kLongestReplay);
        const auto record =
            platform::readFileContents(*files, game::kRecordFileName, console::kLongestInputFile);
        stands = lift && record && replays::keptLiftStands(*lift, *record);
    }
    return *stands;
}

// The replay the page was opened to watch, if any.
std::optional<std::string> replayToWatch() {
    int length = 0;
    char* text = web_watch_script(&length);
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string script(text, static_cast<std::size_t>(length));
    std::free(text);
    return script;
}

// The page's record file, as far as the game reads it, for a replay without a record line and
// the session's record line.
std::optional<std::string> pageRecord(platform::web::WebMachine& page) {
    return platform::readFileContents(page.files(), game::kRecordFileName,
                                      console::kLongestInputFile);
}

// What the stored record is to the game: one it starts from, one it tamper-stops on (the
// game's own answer to an edited record, kept), or damage that stops it with an error (the
// error stop's words), found by the game's own start on a quiet simulated PC.
struct RecordCheck {
    enum Kind { Starts, Tampered, Damaged } kind = Starts;
    std::string damage;
};

// A quiet simulated PC that notes whether the game ever showed a screen of its own, and ends
// the run as the title's graphics screen comes: the record has been read and checked by then.
class CheckingPc : public platform::headless::SimulatedPc {
  public:
    explicit CheckingPc(platform::FileSystem& files) : SimulatedPc(quiet(), files) {}
    void present() override {
        SimulatedPc::present();
        showedAScreen = showedAScreen || hasPicture();
        if (display() != nullptr && display()->mode == platform::VideoMode::Graphics) {
            reachedTitle = true;
            throw platform::CloseRequested{};
        }
    }
    bool showedAScreen = false;
    bool reachedTitle = false;

  private:
    static Options quiet() {
        Options options;
        options.echoTerminal = false;
        return options;
    }
};

RecordCheck checkRecord(platform::FileSystem& files) {
    const auto record =
        platform::readFileContents(files, game::kRecordFileName, console::kLongestInputFile);
    platform::MemoryFileSystem memory;
    if (record) {
        memory.put(game::kRecordFileName, *record);
    }
    CheckingPc pc(memory);
    if (console::runProgram(pc, game::run) == 0 || pc.reachedTitle) {
        return {};
    }
    // An error stop at start ends the program before any screen mode is set; the tamper stop
    // shows its message on a screen of its own.
    if (pc.showedAScreen) {
        return {RecordCheck::Tampered, {}};
    }
    // The stop's lines, as one.
    std::string words;
    for (const char c : platform::cp437ToUtf8(pc.terminalOutput())) {
        const bool space = c == '\n' || c == '\r' || c == ' ';
        if (!space) {
            words += c;
        } else if (!words.empty() && words.back() != ' ') {
            words += ' ';
        }
    }
    if (!words.empty() && words.back() == ' ') {
        words.pop_back();
    }
    return {RecordCheck::Damaged, "the game stops at start: " + words};
}

// Watches the replay on the page's screen, as often as the viewer starts it again: on its
// record line's record, or else on a copy of the page's record, in memory.
int watch(platform::web::WebMachine& page, guide::Guide& guide, const script::KeyScript& replay) {
    replays::WatchOptions options;
    options.observer = &guide.lifts();
    options.onState = [](const script::WatchState& state) {
        web_watch_state(state.paused ? 1 : 0, state.speedQuarters, state.lift, state.lifts,
                        state.ended ? 1 : 0,
                        std::chrono::duration<double, std::milli>(state.watched).count());
    };
    return replays::watchReplay(page, replay, replay.recordFile ? std::nullopt : pageRecord(page),
                                options)
        .status;
}

int play(platform::web::WebMachine& page, guide::Guide& guide) {
    script::RecordingMachine::Options options;
    options.heading = "A session on the page: varstapunto --watch FILE shows it";
    options.recordFileAtStart = pageRecord(page);
    options.recordFileName = game::kRecordFileName;
    options.keptReplayName = replays::kKeptLiftName;
    options.report = [](const std::string& message) { web_say(message.c_str()); };
    script::RecordingMachine recorder(page, std::move(options));
    session = &recorder;
    const int status = console::runProgram(recorder, [&guide](console::Console& console) {
        game::runObserved(console, guide.lifts());
    });
    answer = recorder.script();  // the session stays for save-replay after the end
    if (recorder.keptWithRecord()) {
        sessionKept = recorder.keptWithRecord();
    }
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
EMSCRIPTEN_KEEPALIVE const char* web_lift_script(const char* text, int length, int which) {
    static std::string lifted;
    lifted.clear();
    const auto listed =
        replays::listLifts(std::string_view(text, static_cast<std::size_t>(length)), liftRecord);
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

// What the lift meter shows, as JSON: "shows" ("nothing", "weight" on the play screen, "lift"),
// "weightKg", "neededRate" (presses a second; 0: no rate wins, or not known yet), "rateKnown"
// (off a lift each reading takes the rate's search a lift further), "height" and
// "winningHeight" (rows above the losing line), "pressRate" (over the last second), "bestRate"
// (the session's), "over" and "won" (of the lift just over).
EMSCRIPTEN_KEEPALIVE const char* web_meter() {
    static std::string json;
    if (pageGuide == nullptr) {
        return "{}";
    }
    using Shows = platform::MeterReading::Shows;
    const platform::MeterReading meter = pageGuide->meter();
    const char* shows = meter.shows == Shows::Lift     ? "lift"
                        : meter.shows == Shows::Weight ? "weight"
                                                       : "nothing";
    json = std::string("{\"shows\":\"") + shows +
           "\",\"weightKg\":" + std::to_string(meter.weightKg) +
           ",\"neededRate\":" + std::to_string(meter.neededRate) +
           ",\"rateKnown\":" + (meter.rateKnown ? "true" : "false") +
           ",\"height\":" + std::to_string(meter.height) +
           ",\"winningHeight\":" + std::to_string(meter.winningHeight) +
           ",\"pressRate\":" + std::to_string(meter.pressRate) +
           ",\"bestRate\":" + std::to_string(meter.bestRate) +
           ",\"over\":" + (meter.over ? "true" : "false") +
           ",\"won\":" + (meter.won ? "true" : "false") + "}";
    return json.c_str();
}

// How many lifts of the session have ended, and the SVG graph of the last of them ("" before
// the first).
EMSCRIPTEN_KEEPALIVE int web_lifts_ended() {
    if (pageGuide == nullptr) {
        return 0;
    }
    const auto& lifts = pageGuide->lifts().lifts();
    return static_cast<int>(lifts.size()) - (!lifts.empty() && !lifts.back().ended ? 1 : 0);
}

EMSCRIPTEN_KEEPALIVE const char* web_lift_graph() {
    static std::string svg;
    static int drawnFor = 0;
    const int ended = web_lifts_ended();
    if (ended != drawnFor && ended > 0) {
        guide::LiftMeter& meter = pageGuide->lifts();
        const guide::LiftCourse& lift = meter.lifts()[static_cast<std::size_t>(ended - 1)];
        svg = guide::liftGraphSvg(lift, meter.neededRate(lift));
        drawnFor = ended;
    }
    return ended > 0 ? svg.c_str() : "";
}

// What keeps the page from watching the `length` bytes of a key script at `text`: "line N:
// what is wrong", or that it is too long; "" when nothing does.
EMSCRIPTEN_KEEPALIVE const char* web_script_error(const char* text, int length) {
    static std::string error;
    error = platform::web::replayRefusal({text, static_cast<std::size_t>(length)});
    return error.c_str();
}

// 1 when the kept lift beside the page's record is that record's own lift (only then does the
// page offer to watch it); 0 when it ends in another record (a save cut short between the two
// files), or either file is missing.
EMSCRIPTEN_KEEPALIVE int web_kept_lift_stands() {
    if (session != nullptr && session->keptWithRecord()) {
        sessionKept = session->keptWithRecord();
    }
    // A record saved by this session says it itself; otherwise the stored lift is replayed.
    return (sessionKept ? *sessionKept : storedKeptLiftStands()) ? 1 : 0;
}

// Where the kept lift of the page's record is stored.
EMSCRIPTEN_KEEPALIVE const char* web_kept_lift_path() {
    static const std::string path = std::string(kRecordDirectory) + "/" + replays::kKeptLiftName;
    return path.c_str();
}

// The most bytes of a replay the page reads or decodes: one more than a replay may have.
EMSCRIPTEN_KEEPALIVE int web_replay_bytes_read() {
    return static_cast<int>(platform::web::kLongestReplay + 1);
}
}

// What escapes a run (no memory left, say) is said on the page, and fails the run: the page
// shows that the game ended and how, rather than stopping with no word.
int main() try {
    const auto text = replayToWatch();
    const std::string refusal = text ? platform::web::replayRefusal(*text) : std::string();
    std::optional<script::KeyScript> replay;
    if (text && refusal.empty()) {
        replay = std::get<script::KeyScript>(script::parseKeyScript(*text));
    }
    // A replay's viewer is told what the lifter does. The guide stays after the end, for the
    // page's last graph.
    static guide::Guide guide(replay.has_value());
    platform::web::WebMachine page(kRecordDirectory, &guide);
    pageGuide = &guide;
    if (replay) {
        liftRecord = pageRecord(page);
        return watch(page, guide, *replay);
    }
    if (text) {
        // The page says what is wrong, and the game is the player's own.
        web_replay_refused(refusal.c_str());
    }
    // A stored record no game starts from stays as it is; the game plays from the default.
    const RecordCheck record = checkRecord(page.files());
    if (record.kind == RecordCheck::Damaged) {
        web_record_damaged(record.damage.c_str());
    } else if (record.kind == RecordCheck::Tampered) {
        web_record_tampered();
    }
    // The check and the game's start in tasks of their own: the page stays responsive.
    web_sleep(0);
    liftRecord = pageRecord(page);
    storedKeptLiftStands();  // known before the game starts
    return play(page, guide);
} catch (const std::exception& failure) {
    web_say(failure.what());
    return 1;
}
