/*
 * Carries the game's screen memory to a window at a pace the display can follow. Repeated calls of
 * showIfDue() drive it: they open or close the window to suit the video mode, gather the reasons
 * for a new picture, and draw one picture for all of them once the refresh interval has passed.
 * Toggles and notices mostly just set redrawNeeded_, which the next due call uses up.
 * pictureWaiting() and nextPictureDue() tell the caller whether and when to call again. Until
 * attach() has given a display, showIfDue() does nothing.
 */
#include "platform/sdl/presenter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/desktop/guide_panel.h"
#include "platform/desktop/guide_strip.h"
#include "platform/desktop/meter_setting.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/screen_image.h"
#include "platform/script/watching_note.h"

namespace platform::sdl {

using desktop::finnishLocale;
using desktop::helpLines;
using desktop::windowTitle;

Presenter::Presenter(bool fullscreen, Trace* trace, std::function<void()> windowClosed,
                     Guidance* guidance)
    : fullscreen_(fullscreen),
      trace_(trace),
      windowClosed_(std::move(windowClosed)),
      finnish_(finnishLocale(host::environmentVariable)),
      guidance_(guidance) {}

bool Presenter::takingName() const {
    return guidance_ != nullptr && display_ != nullptr &&
           guidance_->wordsFor(*display_, {}, input_).takingName;
}

// Reads the remembered state of the meter at once, replacing the current one.
void Presenter::rememberIn(std::string settings) {
    settings_ = std::move(settings);
    meterShown_ = desktop::meterShownIn(settings_);
}

void Presenter::toggleMeter() {
    meterShown_ = !meterShown_;
    redrawNeeded_ = true;
    // An empty path skips the write. When the write fails, the player gets a warning and the meter
    // still changes for this session.
    if (!settings_.empty() && !desktop::keepMeterShown(settings_, meterShown_)) {
        warn("the meter's setting can't be kept in " + settings_);
    }
}

void Presenter::toggleEnglish() {
    if (!stripShown()) {
        return;
    }
    english_ = !english_;
    englishTold_ = true;
    hasShown_ = false;  // the same screen memory, another picture
    redrawNeeded_ = true;
}

// Returns a copy: a default screen before attach(), and otherwise the translated or the plain one.
DisplayMemory Presenter::seenDisplay() const {
    if (display_ == nullptr) {
        return {};
    }
    return english_ && guidance_ != nullptr ? guidance_->englishPicture(*display_) : *display_;
}

// Needs an open window, and through stripShown() a guide as well; without the strip, the window's
// panel is taken away.
void Presenter::updatePanel() {
    if (!stripShown()) {
        window_->setPanel(nullptr);
        return;
    }
    const desktop::PanelContent content =
        desktop::stripContent(*guidance_, *display_, input_, meterShown_, englishTold_);
    const IndexedImage panel = desktop::drawGuidePanel(content);
    window_->setPanel(&panel);
}

bool Presenter::changeWaiting() const {
    // The window is tested first because it vouches for display_: showIfDue() opens one only after
    // finding a display, and attach() can't set it back to null.
    return window_ && (display_->generation != shownGeneration_ || redrawNeeded_ || rateSought_ ||
                       searchPictureDue_);
}

bool Presenter::pictureWaiting() const {
    return changeWaiting() || (window_ && notice_.active());
}

// Meaningful only while pictureWaiting() is true. With no change waiting, the end of the notice is
// the next event; with both, the earlier of the two counts.
Presenter::Clock::time_point Presenter::nextPictureDue() const {
    if (!changeWaiting()) {
        return notice_.until();
    }
    return notice_.active() ? std::min(nextPictureDue_, notice_.until()) : nextPictureDue_;
}

void Presenter::toggleHelp() {
    helpShown_ = !helpShown_;
    redrawNeeded_ = true;
}

void Presenter::notify(std::string text, Clock::time_point now) {
    notice_.show(std::move(text), now);
    redrawNeeded_ = true;
}

void Presenter::setWatching(const script::WatchState& state) {
    std::string note = script::watchingNote(state, finnish_);
    // Redraws only when the wording changes, so the same state may be reported again and again at
    // no cost.
    if (note != watching_) {
        watching_ = std::move(note);
        redrawNeeded_ = true;
        if (window_) {
            updateHelp();
        }
    }
}

void Presenter::keyTyped(KeyEvent key, Clock::time_point now) {
    // Only keys with a scan code of zero are looked at for a hint.
    if (guidance_ == nullptr || display_ == nullptr || key.scan != 0) {
        return;
    }
    if (std::string hint = guidance_->typingHint(*display_, key.code); !hint.empty()) {
        notify(std::move(hint), now);
    }
}

// Callers must have a window open. The title is set even while the help box is hidden, so a notice
// shows there either way; empty lines hide the box.
void Presenter::updateHelp() {
    window_->setTitle(windowTitle(finnish_, notice_.text(), watching_));
    if (helpShown_) {
        const std::string subtitle =
            guidance_ != nullptr ? guidance_->wordsFor(*display_, {}, input_).subtitle : "";
        window_->setHelp(helpLines(subtitle, notice_.text(), !watching_.empty()));
    } else {
        window_->setHelp({});
    }
}

void Presenter::openWindow() {
    try {
        window_ = std::make_unique<Window>(fullscreen_, drawing_);
    } catch (const DisplayFailure& failure) {
        // The program stops with an error line; this says why.
        windowFailure_ = failure.what();
        warn(failure.what());
        throw;
    }
    if (!window_->fallback().empty()) {
        warn("drawing without OpenGL: " + window_->fallback());
    }
    drawing_ = {window_->drawing(), true};  // found out once for every later window
    refreshInterval_ = window_->refreshInterval();
    window_->setTitle(windowTitle(finnish_, notice_.text(), watching_));
    window_->setIcon(icon_);
    // The first picture waits for the next poll: a screen just switched is still blank, and
    // the program draws it at once.
    nextPictureDue_ = {};
    hasShown_ = false;
    redrawNeeded_ = true;
}

// The order of the steps matters: the mode settles whether there is a window, then an expired
// notice and the rate search raise their flags, and only then does changeWaiting() judge whether
// there is anything to draw.
void Presenter::showIfDue(Clock::time_point now) {
    if (display_ == nullptr) {
        return;
    }
    if (display_->mode == VideoMode::Startup) {
        closeWindow();
        return;
    }
    if (!window_) {
        openWindow();
        return;
    }
    if (display_->mode != modeShown_) {
        modeShown_ = display_->mode;
        if (trace_ != nullptr) {
            trace_->modeShown(modeShown_);
        }
    }
    // The picture still carries the notice's text, so its end calls for a redraw of its own.
    if (notice_.expire(now)) {
        redrawNeeded_ = true;
    }
    // The strip's needed rate is searched a lift a picture until it is known, and shown once
    // known. changeWaiting() wakes the idle wait for those pictures: left to the player's next
    // event, a step would take the refresh that the picture of the key wants.
    if (stripShown() && meterShown_ && window_) {
        const MeterReading meter = guidance_->meter();
        const bool sought = meter.shows != MeterReading::Shows::Nothing && !meter.rateKnown &&
                            !(meter.shows == MeterReading::Shows::Lift && !meter.over);
        // Reads rateSought_ before the next line replaces it. In the call where the rate becomes
        // known, sought is false but the old rateSought_ is still true, which brings the one last
        // picture that shows the result.
        searchPictureDue_ = searchPictureDue_ || sought || rateSought_;
        rateSought_ = sought;
    } else {
        rateSought_ = false;
    }
    if (!changeWaiting()) {
        return;
    }
    // The trace's changes are the screen memory's and the window's own: the search's pictures
    // are paced, not waited for.
    if (!changeSeen_ && (display_->generation != shownGeneration_ || redrawNeeded_)) {
        // Reports a change once, however many calls pass before its picture is due; the flag is
        // cleared at the end.
        changeSeen_ = true;
        if (trace_ != nullptr) {
            trace_->changeSeen(display_->generation);
        }
    }
    // Leaving here keeps the flags set, so changes that arrive within one refresh interval share
    // the next picture.
    if (now < nextPictureDue_) {
        return;
    }
    // The generation may move on while the picture stays the same; then nothing is drawn unless a
    // redraw was asked for. hasShown_ comes first because shown_ holds nothing of use before the
    // first picture.
    const bool same = hasShown_ && samePicture(*display_, *shown_);
    const bool redraw = redrawNeeded_ || searchPictureDue_;
    // The help box tells of the picture shown.
    if (!same || redraw) {
        updateHelp();
        updatePanel();
    }
    if (!same) {
        // shown_ takes the plain screen memory even while the window shows English, so that the
        // next comparison is like with like.
        window_->show(renderScreen(english_ ? seenDisplay() : *display_));
        *shown_ = *display_;
        hasShown_ = true;
    } else if (redraw) {
        window_->showAgain();
    }
    if (!same || redraw) {
        // Counted from this call, not from the previous due time: at 60 Hz, a picture shown at 100
        // ms allows the next from about 116.7 ms, and a late one causes no burst.
        nextPictureDue_ = now + refreshInterval_;
        if (trace_ != nullptr) {
            trace_->pictureShown(display_->generation);
        }
    }
    // Reached also when nothing was drawn; otherwise a generation with an unchanged picture would
    // be seen as waiting forever.
    shownGeneration_ = display_->generation;
    redrawNeeded_ = false;
    searchPictureDue_ = false;
    changeSeen_ = false;
}

void Presenter::closeWindow() {
    if (window_) {
        // The window goes before the callback runs, so windowOpen() is already false there. With
        // no window open, the callback is not called.
        window_.reset();
        windowClosed_();
    }
}

void Presenter::toggleFullscreen() {
    if (window_) {
        window_->toggleFullscreen();
    }
}

void Presenter::deviceReset() {
    if (window_) {
        window_->freeTextures();
    }
    // The screen memory hasn't changed, so without this flag no new picture would follow the
    // reset.
    redrawNeeded_ = true;
}

}  // namespace platform::sdl
