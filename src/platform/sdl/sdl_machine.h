#pragma once

// The desktop: the game's screens in a window, the keyboard, the wall clock, files in the
// current directory and the terminal the program was started from.

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/machine.h"
#include "platform/posix_file_system.h"
#include "platform/run_delay.h"
#include "platform/script/key_recorder.h"
#include "platform/sdl/trace.h"
#include "platform/sdl/window.h"
#include "platform/tick_clock.h"

union SDL_Event;

namespace platform::sdl {

class SdlMachine : public Machine {
  public:
    struct Options {
        bool fullscreen = false;
        std::optional<std::string> recordScript;  // the session as a key script
    };

    // Connects to the desktop; DisplayFailure when there is none, std::runtime_error when the
    // key script can't be written.
    explicit SdlMachine(Options options);
    SdlMachine(const SdlMachine&) = delete;
    SdlMachine& operator=(const SdlMachine&) = delete;
    ~SdlMachine() override;

    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override;
    std::uint32_t tickCount() override;
    void sleepUntilTickAfter(std::uint32_t tick) override;
    void waitForKey(std::chrono::microseconds limit) override;
    FileSystem& files() override { return files_; }
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t bytes) override;
    void finish(int exitStatus) override;

    // Whether the window is open.
    bool windowOpen() const { return window_ != nullptr; }

  private:
    using Clock = std::chrono::steady_clock;

    // Holds the clock back by the time a busy machine kept the program waiting for a
    // processor since the last look: that time does not pass for the program, so that a
    // paced attempt step never finds the clock moved on by it.
    void followRunDelay();
    // Takes the desktop's events (fetching new ones first when `pump`): keys into the queue,
    // window changes, the close button.
    void takeEvents(Clock::time_point now, bool pump);
    void handle(const SDL_Event& event);
    void throwIfClosed();
    // Shows the screen memory when it changed and a display refresh has passed since the last
    // picture; opens and closes the window as the mode asks.
    void showIfDue(Clock::time_point now);
    bool pictureWaiting() const;
    // Sleeps until `until`, showing a waiting picture when it falls due.
    void sleepShowing(Clock::time_point until);
    void closeWindow();
    void takeScreenshot();

    Options options_;
    TickClock clock_;
    RunDelay runDelay_;
    std::chrono::nanoseconds lastRunDelay_{};
    Clock::time_point lastPump_{};
    PosixFileSystem files_;
    std::unique_ptr<Trace> trace_;
    VideoMode tracedMode_ = VideoMode::Startup;
    std::unique_ptr<script::KeyRecorder> recorder_;

    const DisplayMemory* display_ = nullptr;
    std::unique_ptr<Window> window_;
    std::uint64_t shownGeneration_ = 0;
    bool redrawNeeded_ = false;
    bool changeSeen_ = false;
    Clock::time_point nextPictureDue_{};
    std::chrono::nanoseconds refreshInterval_ = std::chrono::nanoseconds(16'666'667);
    std::unique_ptr<DisplayMemory> shown_ = std::make_unique<DisplayMemory>();  // on the window
    bool hasShown_ = false;

    std::deque<KeyEvent> keys_;
    bool skipNextText_ = false;
    bool closeRequested_ = false;
    int screenshotNumber_ = 0;

    std::FILE* terminal_ = stdout;
    std::string terminalTail_;  // the end of what the terminal got
    bool terminalLineOpen_ = false;
};

}  // namespace platform::sdl
