#include "platform/sdl/presenter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/screen_image.h"

namespace platform::sdl {

Presenter::Presenter(bool fullscreen, Trace* trace, std::function<void()> windowClosed)
    : fullscreen_(fullscreen), trace_(trace), windowClosed_(std::move(windowClosed)) {}

bool Presenter::pictureWaiting() const {
    return window_ && (display_->generation != shownGeneration_ || redrawNeeded_);
}

void Presenter::openWindow() {
    try {
        window_ = std::make_unique<Window>(fullscreen_);
    } catch (const DisplayFailure& failure) {
        // The program stops with an error line; this says why.
        std::fprintf(stderr, "varstapunto: %s\n", failure.what());
        throw;
    }
    refreshInterval_ = window_->refreshInterval();
    // The first picture waits for the next poll: a screen just switched is still blank, and
    // the program draws it at once.
    nextPictureDue_ = {};
    hasShown_ = false;
    redrawNeeded_ = true;
}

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
    if (!pictureWaiting()) {
        return;
    }
    if (!changeSeen_) {
        changeSeen_ = true;
        if (trace_ != nullptr) {
            trace_->changeSeen(display_->generation);
        }
    }
    if (now < nextPictureDue_) {
        return;
    }
    const bool same = hasShown_ && samePicture(*display_, *shown_);
    if (!same) {
        window_->show(renderScreen(*display_));
        *shown_ = *display_;
        hasShown_ = true;
    } else if (redrawNeeded_) {
        window_->showAgain();
    }
    if (!same || redrawNeeded_) {
        nextPictureDue_ = now + refreshInterval_;
        if (trace_ != nullptr) {
            trace_->pictureShown(display_->generation);
        }
    }
    shownGeneration_ = display_->generation;
    redrawNeeded_ = false;
    changeSeen_ = false;
}

void Presenter::closeWindow() {
    if (window_) {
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
    redrawNeeded_ = true;
}

}  // namespace platform::sdl
