#pragma once

// The desktop: the game's screens in a window, the keyboard, the wall clock, files in a
// directory of the player's and the terminal the program was started from.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/desktop_settings.h"
#include "platform/held_back_clock.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/screen_image.h"
#include "platform/sdl/desktop_clock.h"
#include "platform/sdl/desktop_events.h"
#include "platform/sdl/drawing_choice.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/screenshots.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/terminal.h"
#include "platform/sdl/trace.h"

namespace platform::sdl {

class SdlMachine : public Machine {
  public:
    // Every desktop's settings, and two that tests and benches set.
    struct Options : desktop::DesktopSettings {
        // The time it reads and waits on (none: the system's); it outlives the machine.
        DesktopClock* clock = nullptr;
        // Where input devices appear: a controller plugged in shows there first.
        std::string deviceFolder = "/dev/input";
    };

    // Connects to the desktop; DisplayFailure when there is none, std::runtime_error when the
    // trace can't be written.
    explicit SdlMachine(Options options);
    SdlMachine(const SdlMachine&) = delete;
    SdlMachine& operator=(const SdlMachine&) = delete;

    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override;
    std::uint32_t tickCount() override;
    void sleepUntilTickAfter(std::uint32_t tick) override;
    void waitForKey(std::optional<std::chrono::microseconds> limit) override;
    FileSystem& files() override { return *files_; }
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t bytes) override;
    void finish(int exitStatus) override;

    // Told the name of every screenshot the player takes.
    void onScreenshot(std::function<void(const std::string&)> taken) {
        screenshotTaken_ = std::move(taken);
    }

    // Whether the window is open; whether its help box is shown.
    bool windowOpen() const { return presenter_.windowOpen(); }
    bool helpShown() const { return presenter_.helpShown(); }
    std::string windowTitle() const { return presenter_.title(); }
    // A replay is watched on this window: its title and help say so.
    void showWatching(const script::WatchState& state) { presenter_.setWatching(state); }
    // Whether a person sees the terminal (not so when started from a desktop launcher), and
    // the last line with anything in it that it got (UTF-8), such as the error line.
    bool terminalSeen() const { return terminal_.seen(); }
    std::string terminalLastLine() const { return terminal_.lastLine(); }
    // Why the last window could not be opened ("": it was).
    const std::string& windowFailure() const { return presenter_.windowFailure(); }

  private:
    using Clock = std::chrono::steady_clock;

    void throwIfClosed();
    // The game's clock stands still while the window is hidden, and goes on when it is back.
    void followWindow(Clock::time_point now);
    // Sleeps until `until`, showing a waiting picture when it falls due.
    void sleepShowing(Clock::time_point until);
    void takeScreenshot();

    Options options_;
    DesktopClock& time_;
    HeldBackClock clock_;
    std::unique_ptr<Trace> trace_;  // when the environment asks for one
    std::function<void(const std::string&)> screenshotTaken_;
    Terminal terminal_;
    std::unique_ptr<FileSystem> files_ = host::directoryFiles(options_.directory);
    SdlVideo video_;  // before the parts that use it, so it ends after them
    Presenter presenter_;
    DesktopEvents events_;
    Screenshots screenshots_{options_.directory};
};

}  // namespace platform::sdl
