// The game in the browser, its record in the browser's storage that the page mounts at
// /record. Every session is recorded in memory (a new record keeps its replay beside the
// record); a page opened to watch a replay plays it on its own record in memory instead.

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/session.h"
#include "app/web/page_state.h"
#include "console/console.h"
#include "game/flow.h"
#include "guide/guide.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/script/key_script.h"
#include "platform/script/recording_machine.h"
#include "platform/script/replay.h"
#include "platform/script/watching_machine.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "platform/web/page_calls.h"
#include "platform/web/watched_replay.h"
#include "platform/web/web_machine.h"
#include "replays/watch.h"

using app::web::pageState;
namespace script = platform::script;

namespace app::web {

bool storedKeptLiftStands() {
    static std::optional<bool> stands;
    if (!stands) {
        const auto files = platform::host::directoryFiles(kRecordDirectory);
        stands = keptLiftStandsIn(*files, platform::web::kLongestReplay);
    }
    return *stands;
}

}  // namespace app::web

namespace {

using namespace std::chrono_literals;

// The default record, unpacked with the page: the game starts from it.
constexpr const char* kDefaultDirectory = "/default";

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
    return app::recordFileIn(page.files());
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
class CheckingPc : public platform::simulated_pc::SimulatedPc {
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

RecordCheck checkRecord(const std::optional<std::string>& record) {
    // The default record (every first visit's) needs no run to say that it starts.
    const auto defaultFiles = platform::host::directoryFiles(kDefaultDirectory);
    if (record && record == app::recordFileIn(*defaultFiles)) {
        return {};
    }
    const auto memory = app::recordInMemory(record);
    CheckingPc pc(*memory);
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
    const replays::WatchOptions options =
        app::replayWatching(guide.lifts(), [](const script::WatchState& state) {
            web_watch_state(state.paused ? 1 : 0, state.speedQuarters, state.lift, state.lifts,
                            state.ended ? 1 : 0,
                            std::chrono::duration<double, std::milli>(state.watched).count());
        });
    return replays::watchReplay(page, replay, replay.recordFile ? std::nullopt : pageRecord(page),
                                options)
        .status;
}

int play(platform::web::WebMachine& page, guide::Guide& guide) {
    script::RecordingMachine recorder(
        page,
        app::sessionRecording(page, "A session on the page: varstapunto --watch FILE shows it",
                              [](const std::string& message) { web_say(message.c_str()); }));
    pageState.session = &recorder;
    // The game's own start in a task of its own: on a slow processor no task of the page's
    // load takes long.
    web_sleep(0);
    const int status = app::playGame(recorder, guide.lifts());
    pageState.answer = recorder.script();  // the session stays for save-replay after the end
    if (recorder.keptWithRecord()) {
        pageState.sessionKept = recorder.keptWithRecord();
    }
    pageState.session = nullptr;
    return status;
}

}  // namespace

// What escapes a run (no memory left, say) is said on the page, and fails the run: the page
// shows that the game ended and how, rather than stopping with no word.
int main() try {
    // The program's start in a task after the runtime's and the storage's: no task of the
    // page's load takes long.
    web_sleep(0);
    const auto text = replayToWatch();
    const std::string refusal = text ? platform::web::replayRefusal(*text) : std::string();
    std::optional<script::KeyScript> replay;
    if (text && refusal.empty()) {
        replay = std::get<script::KeyScript>(script::parseKeyScript(*text));
    }
    // A replay's viewer is told what the lifter does. The guide stays after the end, for the
    // page's last graph.
    static guide::Guide guide(replay.has_value());
    platform::web::WebMachine page(app::web::kRecordDirectory, &guide);
    pageState.guide = &guide;
    if (replay) {
        pageState.liftRecord = pageRecord(page);
        return watch(page, guide, *replay);
    }
    if (text) {
        // The page says what is wrong, and the game is the player's own.
        web_replay_refused(refusal.c_str());
    }
    // A stored record no game starts from stays as it is; the game plays from the default. The
    // record read once, for the check and the session's record line.
    auto record = pageRecord(page);
    const RecordCheck check = checkRecord(record);
    if (check.kind == RecordCheck::Damaged) {
        web_record_damaged(check.damage.c_str());
    } else if (check.kind == RecordCheck::Tampered) {
        web_record_tampered();
    }
    // The check and the game's start in tasks of their own: the page stays responsive.
    web_sleep(0);
    pageState.liftRecord = std::move(record);
    app::web::storedKeptLiftStands();  // known before the game starts
    return play(page, guide);
} catch (const std::exception& failure) {
    web_say(failure.what());
    return 1;
}
