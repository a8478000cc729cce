// The page's events, called from its JavaScript (also while the program sleeps).

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/gamepads.h"
#include "platform/screen_image.h"
#include "platform/screenshot_as_seen.h"
#include "platform/typed_text.h"
#include "platform/web/key_translation.h"
#include "platform/web/web_machine.h"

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
}
