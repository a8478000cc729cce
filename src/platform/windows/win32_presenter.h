#pragma once

// What the Win32 window shows: the game's screen once it leaves the starting text mode, at
// most once a refresh but never left unshown before a wait; the title (with the F1 hint for a
// player who may read no Finnish, a notice, a replay watched), the help box on F1 and, outside
// a Finnish locale, the guide's strip under the picture and the picture in English on T.

#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/window_help.h"
#include "platform/display_memory.h"
#include "platform/guidance.h"
#include "platform/machine.h"
#include "platform/screen_image.h"
#include "platform/script/watching_machine.h"
#include "platform/tick_clock.h"
#include "platform/windows/win32_window.h"

namespace platform::windows {

class Win32Presenter {
  public:
    using Clock = TickClock::Clock;

    // `guidance` (when not null) says what the window tells around the picture.
    Win32Presenter(Win32Window::Events events, const IndexedImage& icon, bool fullscreen,
                   Guidance* guidance);

    void attach(const DisplayMemory& display) { display_ = &display; }
    const DisplayMemory* display() const { return display_; }

    // Shows the screen if it changed and a refresh has passed since the last picture.
    void showIfDue(Clock::time_point now);
    // Shows it now if it changed: the program is about to wait.
    void showNow(Clock::time_point now);
    void hide();

    void toggleFullscreen() { window_.toggleFullscreen(); }
    void toggleHelp();
    bool helpShown() const { return helpShown_; }
    // A short notice in the title and the help box, for a few seconds.
    void notify(std::string text, Clock::time_point now);
    // The game got the key: a hint when it ignores it (a capital).
    void keyTyped(KeyEvent key, Clock::time_point now);
    // A replay is watched: the title says so, and the help lists its keys.
    void setWatching(const script::WatchState& state);
    std::string title() const;
    // Whether the game takes a typed name now (a controller's Start then ends it).
    bool takingName() const;
    // The player gave a key this way: the help names its keys or buttons.
    void setInput(InputKind input);
    // Whether the strip under the picture shows what the guide says: outside a Finnish
    // locale, with a guide.
    bool stripShown() const { return guidance_ != nullptr && !finnish_; }
    // M (the meter on and off) or T (the picture's texts in English and back) taken for the
    // window: with the strip, and never while the game takes a typed name. A key held down
    // (`repeat`) is taken but changes nothing again. False: the key is the game's.
    bool takeGuideKey(char letter, bool repeat);
    // The meter's choice kept in `settings` (a file, UTF-8) from the start.
    void rememberIn(std::string settings);
    // The screen as the player sees it: in English while T shows it so.
    DisplayMemory seenDisplay() const;

  private:
    void updateWords();
    // The strip's panel for the picture shown.
    void updatePanel();

    Win32Window window_;
    Guidance* guidance_;
    const bool finnish_;
    const DisplayMemory* display_ = nullptr;
    std::optional<std::uint64_t> shownGeneration_;
    Clock::time_point lastShown_{};
    bool helpShown_ = false;
    desktop::Notice notice_;
    std::string watching_;
    InputKind input_ = InputKind::Keys;
    bool meterShown_ = true;
    bool english_ = false;
    bool englishTold_ = false;  // the strip has said that T shows the picture in English
    std::string settings_;      // where the meter's choice is kept ("": nowhere)
};

}  // namespace platform::windows
