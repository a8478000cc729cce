/*
 * Joins a program that runs and waits to page events that can arrive during its waits. Keys from
 * the page and from controllers go into one queue and wake the key wait; pollKey takes them out.
 * Screen memory is copied when its picture has changed, and the canvas, the subtitle and the
 * English view are made from that copy. Time comes from a clock that is frozen while the page is
 * hidden. Page events find the machine through one pointer, which the constructor sets.
 */
#include "platform/web/web_machine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/web/page_calls.h"

namespace platform::web {
namespace {

WebMachine* currentMachine = nullptr;

// The terminal's text kept for its subtitle: more than its longest line.
constexpr std::size_t kTerminalKept = 512;

// A colour of the palette as the canvas's bytes R, G, B, A.
std::uint32_t canvasColour(std::uint8_t colour) {
    const std::uint32_t rgb = kPalette[colour % 16];
    // Red and blue change places because little-endian memory holds the lowest byte first:
    // 0xAA5500 becomes 0xFF0055AA, stored as AA 55 00 FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) | 0xFF000000U;
}

double millisecondsUntil(std::chrono::nanoseconds wait) {
    // Rounded up so that a wait does not end short of its moment: 54.2 ms becomes 55, and a moment
    // already past gives 0.
    return std::max(0.0, std::ceil(std::chrono::duration<double, std::milli>(wait).count()));
}

}  // namespace

WebMachine::WebMachine(std::string storageDirectory, Guidance* guidance)
    : clock_(TickClock::anchoredNow(host::localTimeOfDay())),
      storage_(std::move(storageDirectory)),
      guidance_(guidance),
      pointerInput_(web_touch_screen() != 0 ? InputKind::Tap : InputKind::Click) {
    currentMachine = this;
}

WebMachine::~WebMachine() {
    // A newer machine may have taken the pointer over and must stay reachable.
    if (currentMachine == this) {
        currentMachine = nullptr;
    }
}

WebMachine* WebMachine::current() {
    return currentMachine;
}

// --- From the page ---

void WebMachine::keyTyped(KeyEvent key) {
    queueKey(key, false);
}

void WebMachine::queueKey(KeyEvent key, bool fromController) {
    keys_.add(key);
    // Compared before controllerLast_ is overwritten; updateSubtitle then reads the new value
    // through input().
    const bool inputChanged = fromController != controllerLast_;
    controllerLast_ = fromController;
    const std::string hint = guidance_ != nullptr && display_ != nullptr
                                 ? guidance_->typingHint(*display_, key.code)
                                 : std::string();
    // The subtitle names the keys or buttons of the input used last.
    if (inputChanged || !hint.empty()) {
        updateSubtitle(hint);
    }
    web_wake();
}

void WebMachine::padMoved(int pad, PadButton button, float position, Gamepads::Time now) {
    // Asks about the live screen memory, not the copy shown, so a name entry drawn but not yet
    // presented already counts.
    const bool typingName = guidance_ != nullptr && display_ != nullptr &&
                            guidance_->wordsFor(*display_, {}, input()).takingName;
    if (const auto key = pads_.move(pad, button, position, now, typingName)) {
        queueKey(*key, true);
    }
}

void WebMachine::padRepeats(Gamepads::Time now) {
    for (const KeyEvent key : pads_.takeRepeats(now)) {
        queueKey(key, true);
    }
}

void WebMachine::visibilityChanged(bool hidden) {
    // A repeated report must not move hiddenSince_ or hold the clock back twice.
    if (hidden == hidden_) {
        return;
    }
    const auto now = Clock::now();
    if (hidden) {
        hiddenSince_ = now;
    } else {
        // Hidden from 10 s to 25 s, the clock is held back by 15 s.
        clock_.holdBack(now - hiddenSince_);
    }
    hidden_ = hidden;
}

WebMachine::Clock::time_point WebMachine::programTime() const {
    return hidden_ ? hiddenSince_ : Clock::now();
}

// --- Display ---

void WebMachine::attachDisplay(const DisplayMemory& display) {
    display_ = &display;
}

void WebMachine::present() {
    showIfChanged();
}

void WebMachine::showIfChanged() {
    if (display_ == nullptr || (hasShown_ && display_->generation == shownGeneration_)) {
        return;
    }
    // Noted before the pictures are compared, so a rewrite that left the same picture is not
    // compared again at the next call.
    shownGeneration_ = display_->generation;
    if (hasShown_ && samePicture(*display_, *shown_)) {
        return;
    }
    *shown_ = *display_;
    hasShown_ = true;
    updateSubtitle();
    showPicture();
}

void WebMachine::showEnglish(bool on) {
    if (on == english_) {
        return;
    }
    english_ = on;
    // Before the first picture only the choice is kept; the first showPicture applies it.
    if (hasShown_) {
        showPicture();
    }
}

void WebMachine::showPicture() {
    const bool inEnglish = english_ && guidance_ != nullptr;
    shownImage_ = renderScreen(inEnglish ? guidance_->englishPicture(*shown_) : *shown_);
    // The starting screen goes out as null and does not count as the first picture, so no yield
    // falls due.
    if (shown_->mode == VideoMode::Startup) {
        web_show(nullptr, 0, 0);
        return;
    }
    picture_.resize(shownImage_.pixels.size());
    std::transform(shownImage_.pixels.begin(), shownImage_.pixels.end(), picture_.begin(),
                   canvasColour);
    web_show(picture_.data(), shownImage_.width, shownImage_.height);
    if (!firstPictureShown_) {
        firstPictureShown_ = true;
        yieldDue_ = true;
    }
}

void WebMachine::updateSubtitle(std::string_view hint) {
    if (guidance_ == nullptr) {
        return;
    }
    // Of the picture on the canvas (the starting screen's until the first).
    const ScreenWords words = guidance_->wordsFor(*shown_, terminalText_, input());
    std::string subtitle = words.subtitle;
    // The hint is not stored apart: the next update without one drops it.
    if (!hint.empty()) {
        subtitle += (subtitle.empty() ? "" : "\n") + std::string(hint);
    }
    const bool nameEntry = words.takingName;
    if (subtitle == shownSubtitle_ && nameEntry == nameEntry_) {
        return;
    }
    shownSubtitle_ = subtitle;
    nameEntry_ = nameEntry;
    web_subtitle(subtitle.c_str(), nameEntry ? 1 : 0);
}

// --- Keyboard ---

std::optional<KeyEvent> WebMachine::pollKey() {
    showIfChanged();
    return keys_.take();
}

// --- Time ---

void WebMachine::consoleOperation() {
    // The first picture reaches the screen at the end of its task: the start's work after it
    // is done in the next one.
    if (yieldDue_) {
        yieldDue_ = false;
        web_sleep(0);
    }
}

std::uint32_t WebMachine::tickCount() {
    return clock_.tickAt(programTime());
}

void WebMachine::sleepUntilTickAfter(std::uint32_t tick) {
    auto now = programTime();
    // The sleep may end early, or pass while the page is hidden and the program's time stands
    // still, so the tick is read anew after each one.
    while (clock_.tickAt(now) == tick) {
        web_sleep(millisecondsUntil(clock_.nextTickAfter(now) - now));
        now = programTime();
    }
}

void WebMachine::waitForKey(std::optional<std::chrono::microseconds> limit) {
    // A program that waits for keys does not pace itself on the clock: it may catch up with
    // the time the page was hidden.
    if (!hidden_) {
        clock_.catchUp();
    }
    // A key already queued sent its web_wake before this wait, so waiting now could miss it.
    if (keys_.empty()) {
        web_wait_for_key(limit ? millisecondsUntil(*limit) : -1);
    }
}

// --- Process ---

void WebMachine::writeTerminal(std::string_view cp437) {
    if (cp437.empty()) {
        return;
    }
    const std::string text = cp437ToUtf8(cp437);
    web_terminal(text.data(), static_cast<int>(text.size()));
    // Kept in code page 437, one byte a character, so the cut splits none: 500 bytes and 30 more
    // lose the first 18.
    terminalText_ += cp437;
    if (terminalText_.size() > kTerminalKept) {
        terminalText_.erase(0, terminalText_.size() - kTerminalKept);
    }
    updateSubtitle();
}

std::optional<std::string> WebMachine::environment(std::string_view) {
    return std::nullopt;  // a browser gives no hardware hints
}

bool WebMachine::reserveWorkingMemory(std::size_t) {
    return true;
}

void WebMachine::finish(int exitStatus) {
    // Shows what was drawn since the last present or poll before the page learns of the end.
    showIfChanged();
    web_finish(exitStatus);
}

}  // namespace platform::web
