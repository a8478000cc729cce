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
#include "platform/sdl/key_recorder.h"
#include "platform/sdl/tick_clock.h"
#include "platform/sdl/trace.h"
#include "platform/sdl/window.h"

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
    FileResult<FileHandle> openForReading(std::string_view name) override;
    FileResult<FileHandle> openForWriting(std::string_view name) override;
    FileResult<std::size_t> read(FileHandle file, std::uint64_t offset,
                                 std::span<std::uint8_t> buffer) override;
    FileResult<std::size_t> write(FileHandle file, std::span<const std::uint8_t> bytes) override;
    FileFailure close(FileHandle file, bool commit) override;
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t bytes) override;
    void finish(int exitStatus) override;

  private:
    using Clock = std::chrono::steady_clock;

    // Counts a gap since the last call longer than a stall as time the program did not get.
    void active(Clock::time_point now);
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
    Clock::time_point lastActive_;
    Clock::time_point lastPump_{};
    PosixFileSystem files_;
    std::unique_ptr<Trace> trace_;
    VideoMode tracedMode_ = VideoMode::Startup;
    std::unique_ptr<KeyRecorder> recorder_;

    const DisplayMemory* display_ = nullptr;
    std::unique_ptr<Window> window_;
    std::uint64_t shownGeneration_ = 0;
    bool redrawNeeded_ = false;
    bool changeSeen_ = false;
    Clock::time_point nextPictureDue_{};
    std::chrono::nanoseconds refreshInterval_ = std::chrono::nanoseconds(16'666'667);
    IndexedImage shown_;

    std::deque<KeyEvent> keys_;
    bool skipNextText_ = false;
    bool closeRequested_ = false;
    int screenshotNumber_ = 0;

    std::FILE* terminal_ = stdout;
    std::string terminalTail_;  // the end of what the terminal got
    bool terminalLineOpen_ = false;
};

}  // namespace platform::sdl
