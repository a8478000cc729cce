// The functions the page's JavaScript calls: its events (also while the program sleeps), and
// what it asks of the game's session, the lifts and replays.

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <variant>

#include "app/web/page_state.h"
#include "guide/lift_graph.h"
#include "platform/gamepads.h"
#include "platform/screen_image.h"
#include "platform/screenshot_as_seen.h"
#include "platform/typed_text.h"
#include "platform/web/key_translation.h"
#include "platform/web/watched_replay.h"
#include "platform/web/web_machine.h"
#include "replays/kept_lift.h"
#include "replays/lift_list.h"

using app::web::pageState;
using app::web::storedKeptLiftStands;

namespace {

// The modifier bits the page passes.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kMeta = 8;
constexpr int kAltGraph = 16;

// What web_key_down answers.
constexpr int kStopDefault = 1;

// A moment of the page's monotonic clock (milliseconds) as the controllers' time.
platform::Gamepads::Time padTime(double milliseconds) {
    return std::chrono::duration_cast<platform::Gamepads::Time>(
        std::chrono::duration<double, std::milli>(milliseconds));
}

}  // namespace

extern "C" {

// A key went down; the answer says whether the page's own use of it is to be stopped.
EMSCRIPTEN_KEEPALIVE int web_key_down(const char* key, const char* code, int modifiers) {
    using platform::web::Modifiers;
    const Modifiers held{(modifiers & kShift) != 0, (modifiers & kCtrl) != 0,
                         (modifiers & kAlt) != 0, (modifiers & kMeta) != 0,
                         (modifiers & kAltGraph) != 0};
    const auto translated = platform::web::translateKeyDown(key, code, held);
    auto* machine = platform::web::WebMachine::current();
    if (translated.key && machine != nullptr) {
        machine->keyTyped(*translated.key);
    }
    return translated.stopsDefault ? kStopDefault : 0;
}

// Text typed through the page's input (dead keys, input methods, a phone's keyboard).
EMSCRIPTEN_KEEPALIVE void web_text(const char* utf8) {
    auto* machine = platform::web::WebMachine::current();
    if (machine == nullptr) {
        return;
    }
    for (const platform::KeyEvent key : platform::translateText(utf8)) {
        machine->keyTyped(key);
    }
}

// Game controllers in the browser's standard layout: how many of their buttons the game
// reads (0 to this number less one), a button's new position (0 to 1) at a moment of the
// page's clock, the moment of a look at them, and one gone.
EMSCRIPTEN_KEEPALIVE int web_pad_buttons() {
    return static_cast<int>(platform::kPadButtonCount);
}

EMSCRIPTEN_KEEPALIVE void web_pad_button(int pad, int button, double position,
                                         double milliseconds) {
    auto* machine = platform::web::WebMachine::current();
    if (machine != nullptr && button >= 0 && button < web_pad_buttons()) {
        machine->padMoved(pad, static_cast<platform::PadButton>(button),
                          static_cast<float>(position), padTime(milliseconds));
    }
}

EMSCRIPTEN_KEEPALIVE void web_pad_look(double milliseconds) {
    if (auto* machine = platform::web::WebMachine::current()) {
        machine->padRepeats(padTime(milliseconds));
    }
}

EMSCRIPTEN_KEEPALIVE void web_pad_gone(int pad) {
    if (auto* machine = platform::web::WebMachine::current()) {
        machine->padGone(pad);
    }
}

EMSCRIPTEN_KEEPALIVE void web_visibility(int hidden) {
    if (auto* machine = platform::web::WebMachine::current()) {
        machine->visibilityChanged(hidden != 0);
    }
}

// The page's English button: the picture with the game's texts in English (1) or as the
// screen memory holds them (0).
EMSCRIPTEN_KEEPALIVE void web_english(int on) {
    if (auto* machine = platform::web::WebMachine::current()) {
        machine->showEnglish(on != 0);
    }
}

// The picture on the canvas, for the page's screenshot: its size and its colour numbers, row by
// row (0 x 0 before the first picture).
EMSCRIPTEN_KEEPALIVE int web_picture_width() {
    const auto* machine = platform::web::WebMachine::current();
    return machine != nullptr ? machine->shownPicture().width : 0;
}

EMSCRIPTEN_KEEPALIVE int web_picture_height() {
    const auto* machine = platform::web::WebMachine::current();
    return machine != nullptr ? machine->shownPicture().height : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_picture_pixels() {
    const auto* machine = platform::web::WebMachine::current();
    return machine != nullptr ? machine->shownPicture().pixels.data() : nullptr;
}

// The block of pixels each pixel of the picture becomes in a screenshot as the player saw it.
EMSCRIPTEN_KEEPALIVE int web_picture_block_width() {
    return platform::pixelBlockAsSeen({web_picture_width(), web_picture_height()}).width;
}

EMSCRIPTEN_KEEPALIVE int web_picture_block_height() {
    return platform::pixelBlockAsSeen({web_picture_width(), web_picture_height()}).height;
}

// The screenshot's file name for the local time now; `attempt` 2 and on for more in one
// second.
EMSCRIPTEN_KEEPALIVE const char* web_screenshot_name(int attempt) {
    static std::string name;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    name = platform::screenshotName(local, attempt);
    return name.c_str();
}

// The 16 colours as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* web_palette() {
    return platform::kPalette;
}

// The page's session so far as a key script.
EMSCRIPTEN_KEEPALIVE const char* web_session_script() {
    if (pageState.session != nullptr) {
        pageState.answer = pageState.session->script();
    }
    return pageState.answer.c_str();
}

// The key script of one lift of `text` (played on the page's record when it has no record
// line): `which` is its number, 1 for the first; 0 the last lift, -1 the last that set a
// record. "" when there is no such lift, or it can't be played alone.
EMSCRIPTEN_KEEPALIVE const char* web_lift_script(const char* text, int length, int which) {
    static std::string lifted;
    lifted.clear();
    const auto listed = replays::listLifts(std::string_view(text, static_cast<std::size_t>(length)),
                                           pageState.liftRecord);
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
    if (pageState.guide == nullptr) {
        return "{}";
    }
    using Shows = platform::MeterReading::Shows;
    const platform::MeterReading meter = pageState.guide->meter();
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
    if (pageState.guide == nullptr) {
        return 0;
    }
    const auto& lifts = pageState.guide->lifts().lifts();
    return static_cast<int>(lifts.size()) - (!lifts.empty() && !lifts.back().ended ? 1 : 0);
}

EMSCRIPTEN_KEEPALIVE const char* web_lift_graph() {
    static std::string svg;
    static int drawnFor = 0;
    const int ended = web_lifts_ended();
    if (ended != drawnFor && ended > 0) {
        guide::LiftMeter& meter = pageState.guide->lifts();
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
    if (pageState.session != nullptr && pageState.session->keptWithRecord()) {
        pageState.sessionKept = pageState.session->keptWithRecord();
    }
    // A record saved by this session says it itself; otherwise the stored lift is replayed.
    return (pageState.sessionKept ? *pageState.sessionKept : storedKeptLiftStands()) ? 1 : 0;
}

// Where the kept lift of the page's record is stored.
EMSCRIPTEN_KEEPALIVE const char* web_kept_lift_path() {
    static const std::string path =
        std::string(app::web::kRecordDirectory) + "/" + replays::kKeptLiftName;
    return path.c_str();
}

// The most bytes of a replay the page reads or decodes: one more than a replay may have.
EMSCRIPTEN_KEEPALIVE int web_replay_bytes_read() {
    return static_cast<int>(platform::web::kLongestReplay + 1);
}
}
