#pragma once

// The screen memory on the window: a picture at most once per display refresh and only when
// it differs from the last one shown; the window opened and closed as the screen mode asks.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/window_help.h"
#include "platform/display_memory.h"
#include "platform/guidance.h"
#include "platform/machine.h"
#include "platform/script/watching_machine.h"
#include "platform/sdl/trace.h"
#include "platform/sdl/window.h"

namespace platform::sdl {

using desktop::Notice;

class Presenter {
  public:
    using Clock = std::chrono::steady_clock;

    // `windowClosed` runs whenever the window has been closed; `trace` (when not null) is told
    // what is shown; `guidance` (when not null) says what the window tells around the picture.
    Presenter(bool fullscreen, Trace* trace, std::function<void()> windowClosed,
              Guidance* guidance = nullptr);

    void attach(const DisplayMemory& display) { display_ = &display; }
    // How the windows draw (chosen once at start); a window that can't have OpenGL decides
    // it for the windows after it.
    void setDrawing(DrawingChoice choice) { drawing_ = choice; }
    // Why the last window could not be opened ("": it was).
    const std::string& windowFailure() const { return windowFailure_; }
    const DisplayMemory* display() const { return display_; }

    // Shows the screen memory when it changed and a display refresh has passed since the last
    // picture; opens and closes the window as the mode asks.
    void showIfDue(Clock::time_point now);
    // Whether a picture waits to be shown (or a notice to end), and from when it may be.
    bool pictureWaiting() const;
    Clock::time_point nextPictureDue() const;

    bool windowOpen() const { return window_ != nullptr; }
    void closeWindow();
    void toggleFullscreen();
    // The window must be drawn again (uncovered, resized, its drawing targets lost).
    void redraw() { redrawNeeded_ = true; }
    // The graphics device was reset and took the window's textures with it.
    void deviceReset();

    // The icon of every window opened from now on.
    void setIcon(IndexedImage icon) { icon_ = std::move(icon); }

    // The help box over the picture on and off (F1).
    void toggleHelp();
    bool helpShown() const { return helpShown_; }
    // The window's title ("" without a window).
    std::string title() const { return window_ ? window_->title() : std::string(); }
    // A short notice in the title and the help box, for a few seconds.
    void notify(std::string text, Clock::time_point now);
    // A key the player typed, at the screen shown now: a capital the game ignores brings the
    // Caps Lock hint.
    void keyTyped(KeyEvent key, Clock::time_point now);
    // The player gave a key this way: the help names its keys or buttons.
    void inputUsed(InputKind input) {
        redrawNeeded_ = redrawNeeded_ || input != input_;
        input_ = input;
    }
    // A replay is watched: the title says so, and the help lists its keys.
    void setWatching(const script::WatchState& state);
    // Whether the game takes a typed name on the screen shown.
    bool takingName() const;
    // Whether the strip under the picture shows what the guide says: outside a Finnish
    // locale, with a guide.
    bool stripShown() const { return guidance_ != nullptr && !finnish_; }
    // The lift meter in the strip on and off (M), remembered in `settings` (a file; "": not
    // remembered) from the start.
    void toggleMeter();
    void rememberIn(std::string settings);
    bool meterShown() const { return meterShown_; }
    // The picture with the game's texts in English on and off (T); only with the strip.
    void toggleEnglish();
    bool englishShown() const { return english_; }
    // The screen as the player sees it: in English while T shows it so.
    DisplayMemory seenDisplay() const;

  private:
    void openWindow();
    bool changeWaiting() const;
    // The title and the help box as they are now.
    void updateHelp();
    // The strip's panel for the picture shown.
    void updatePanel();

    bool fullscreen_;
    Trace* trace_;
    std::function<void()> windowClosed_;
    const DisplayMemory* display_ = nullptr;
    std::unique_ptr<Window> window_;
    DrawingChoice drawing_;
    std::string windowFailure_;
    VideoMode modeShown_ = VideoMode::Startup;
    std::uint64_t shownGeneration_ = 0;
    bool redrawNeeded_ = false;
    bool rateSought_ = false;        // the strip's needed rate still searched
    bool searchPictureDue_ = false;  // a picture of the search's next step, or of its end
    bool changeSeen_ = false;
    Clock::time_point nextPictureDue_{};
    std::chrono::nanoseconds refreshInterval_ = std::chrono::nanoseconds(16'666'667);
    std::unique_ptr<DisplayMemory> shown_ = std::make_unique<DisplayMemory>();  // on the window
    bool hasShown_ = false;
    bool finnish_ = false;
    bool helpShown_ = false;
    Guidance* guidance_;
    InputKind input_ = InputKind::Click;
    bool meterShown_ = true;
    bool english_ = false;
    bool englishTold_ = false;  // the strip has said that T shows the picture in English
    std::string settings_;
    Notice notice_;
    std::string watching_;  // the title's note of a replay watched, "" when none is
    IndexedImage icon_;
};

}  // namespace platform::sdl
