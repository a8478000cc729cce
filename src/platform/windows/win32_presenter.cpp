/*
 * Decides when the window gets a new picture and which words and strip go with it. showIfDue
 * compares the attached display's generation with the one last drawn, renders the screen and
 * passes it on; showNow does the same without the wait between pictures. Clearing the remembered
 * generation is how other methods get unchanged memory drawn again. updateWords rebuilds the title
 * and help after a change to the notice, the input, the help or the watching note.
 */
#include "platform/windows/win32_presenter.h"

#include <windows.h>

#include <utility>

#include "platform/desktop/guide_panel.h"
#include "platform/desktop/guide_strip.h"
#include "platform/desktop/meter_setting.h"
#include "platform/host.h"
#include "platform/script/watching_note.h"
#include "platform/windows/wide_text.h"

namespace platform::windows {
namespace {

// A new picture at most this often (about a display refresh).
constexpr auto kRefresh = std::chrono::milliseconds(16);

// Whether the player reads Finnish: the messages locale when the environment names one (as
// under Wine), else the language of Windows' own texts.
bool finnishPlayer() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty value counts as unset. A set one leaves the decision to finnishLocale: with
        // LANG=C the language of Windows is not asked.
        if (const auto value = host::environmentVariable(name); value && !value->empty()) {
            return desktop::finnishLocale(host::environmentVariable);
        }
    }
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_FINNISH;
}

}  // namespace

Win32Presenter::Win32Presenter(Win32Window::Events events, const IndexedImage& icon,
                               bool fullscreen, Guidance* guidance)
    : window_(std::move(events), icon), guidance_(guidance), finnish_(finnishPlayer()) {
    if (fullscreen) {
        window_.toggleFullscreen();
    }
    window_.setTitle(title());
}

std::string Win32Presenter::title() const {
    return desktop::windowTitle(finnish_, notice_.text(), watching_);
}

void Win32Presenter::updateWords() {
    window_.setTitle(title());
    if (!helpShown_ || display_ == nullptr) {
        window_.setHelp({});
        return;
    }
    const std::string subtitle =
        guidance_ != nullptr ? guidance_->wordsFor(*display_, {}, input_).subtitle : "";
    window_.setHelp(desktop::helpLines(subtitle, notice_.text(), !watching_.empty()));
}

void Win32Presenter::showIfDue(Clock::time_point now) {
    if (display_ == nullptr) {
        return;
    }
    if (display_->mode == VideoMode::Startup) {
        hide();  // the starting mode is back: the terminal is the screen again
        return;
    }
    // Comes before the check for a new picture, so that a notice ends even while the screen stands
    // still.
    if (notice_.expire(now)) {
        updateWords();
    }
    if (shownGeneration_ == display_->generation || now - lastShown_ < kRefresh) {
        return;
    }
    if (helpShown_) {
        updateWords();  // the help tells of the picture shown
    }
    // Set before the picture, which the window then paints in the layout that leaves room for the
    // strip.
    updatePanel();
    window_.show(renderScreen(english_ ? seenDisplay() : *display_));
    shownGeneration_ = display_->generation;
    lastShown_ = now;
}

void Win32Presenter::showNow(Clock::time_point now) {
    // Puts the last picture far in the past for the refresh limit; the generation is still
    // compared.
    lastShown_ = {};
    showIfDue(now);
}

void Win32Presenter::hide() {
    if (shownGeneration_) {
        window_.hide();
        // Makes the next picture count as new even if the generation is the same when the game's
        // screen returns.
        shownGeneration_.reset();
    }
}

bool Win32Presenter::takingName() const {
    return guidance_ != nullptr && display_ != nullptr &&
           guidance_->wordsFor(*display_, {}, input_).takingName;
}

void Win32Presenter::setInput(InputKind input) {
    if (input != input_) {
        input_ = input;
        updateWords();
    }
}

void Win32Presenter::updatePanel() {
    if (!stripShown() || display_ == nullptr) {
        window_.setPanel(nullptr);
        return;
    }
    const IndexedImage panel = desktop::drawGuidePanel(
        desktop::stripContent(*guidance_, *display_, input_, meterShown_, englishTold_));
    window_.setPanel(&panel);
}

bool Win32Presenter::takeGuideKey(char letter, bool repeat) {
    if ((letter != 'M' && letter != 'T') || !stripShown() || takingName()) {
        return false;
    }
    // Taken, so that a held key neither flips the choice over and over nor reaches the game.
    if (repeat) {
        return true;
    }
    if (letter == 'M') {
        meterShown_ = !meterShown_;
        // When the choice can't be kept in the file it still holds for this run.
        if (!settings_.empty() && !desktop::keepMeterShown(widen(settings_), meterShown_)) {
            notify("the meter's setting can't be kept in " + settings_, Clock::now());
        }
    } else {
        english_ = !english_;
        englishTold_ = true;
    }
    shownGeneration_.reset();  // the same screen memory, another picture or strip
    lastShown_ = {};
    return true;
}

void Win32Presenter::rememberIn(std::string settings) {
    settings_ = std::move(settings);
    // The strip takes this up at the next picture drawn.
    meterShown_ = desktop::meterShownIn(widen(settings_));
}

DisplayMemory Win32Presenter::seenDisplay() const {
    if (display_ == nullptr) {
        return {};
    }
    return english_ && guidance_ != nullptr ? guidance_->englishPicture(*display_) : *display_;
}

void Win32Presenter::toggleHelp() {
    helpShown_ = !helpShown_;
    updateWords();
}

void Win32Presenter::notify(std::string text, Clock::time_point now) {
    notice_.show(std::move(text), now);
    updateWords();
}

void Win32Presenter::keyTyped(KeyEvent key, Clock::time_point now) {
    // Keys with a scan code get no hint.
    if (guidance_ == nullptr || display_ == nullptr || key.scan != 0) {
        return;
    }
    if (std::string hint = guidance_->typingHint(*display_, key.code); !hint.empty()) {
        notify(std::move(hint), now);
    }
}

void Win32Presenter::setWatching(const script::WatchState& state) {
    // Compared first, so the same state told again leaves the window alone.
    std::string note = script::watchingNote(state, finnish_);
    if (note != watching_) {
        watching_ = std::move(note);
        updateWords();
    }
}

}  // namespace platform::windows
