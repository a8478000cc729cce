#pragma once

// The desktop on Windows: the game's screens in a Win32 window, its keys, the wall clock
// (QueryPerformanceCounter under the shared TickClock, anchored once to the local time of day),
// files in a directory of the player's and the console the program was started from.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/machine.h"
#include "platform/screen_image.h"
#include "platform/tick_clock.h"
#include "platform/windows/win32_window.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_keys.h"

namespace platform::windows {

class WindowsMachine : public Machine {
  public:
    struct Options {
        bool fullscreen = false;
        // The terminal's text goes to standard error (standard output carries a key script).
        bool terminalOnStandardError = false;
        // Where the program's files are found and screenshots are written.
        std::string directory;
        std::optional<IndexedImage> icon;
    };

    // WindowFailure when there is no desktop to open the window on.
    explicit WindowsMachine(Options options);
    WindowsMachine(const WindowsMachine&) = delete;
    WindowsMachine& operator=(const WindowsMachine&) = delete;
    ~WindowsMachine() override;

    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override {}
    std::uint32_t tickCount() override;
    void sleepUntilTickAfter(std::uint32_t tick) override;
    void waitForKey(std::optional<std::chrono::microseconds> limit) override;
    FileSystem& files() override { return files_; }
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t) override { return true; }
    void finish(int exitStatus) override;

    // The last line with anything in it that the terminal got (UTF-8).
    std::string terminalLastLine() const;
    // Whether anyone sees what the program writes: a console, or a file or pipe it was given
    // (started from Explorer it has none).
    static bool terminalSeen();
    // Told the name of every screenshot the player takes.
    void onScreenshot(std::function<void(const std::string&)> taken) {
        screenshotTaken_ = std::move(taken);
    }

  private:
    using Clock = TickClock::Clock;

    // Takes the window's messages waiting now.
    void pump();
    void throwIfClosed() const;
    // Waits for a message or until `until` (Clock time), whichever comes first.
    void waitUntil(std::optional<Clock::time_point> until);
    void keyDown(unsigned key, bool extended);
    void takeScreenshot();
    void pace(bool on);

    Options options_;
    TickClock clock_;
    WindowsFileSystem files_;
    Win32Window window_;
    TypedUnits typed_;
    std::deque<KeyEvent> keys_;
    const DisplayMemory* display_ = nullptr;
    std::optional<std::uint64_t> shownGeneration_;
    Clock::time_point lastShown_{};
    bool closed_ = false;
    bool pacing_ = false;
    std::string terminal_;
    std::function<void(const std::string&)> screenshotTaken_;
};

// A message box of an error: the ending of a run that nobody saw on a terminal.
void showErrorMessage(const std::string& title, const std::string& text);

}  // namespace platform::windows
