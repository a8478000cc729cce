#pragma once

// The desktop on Windows, in the shape of the SDL one: the Win32 window's presenter and
// events, the held-back tick clock (anchored once to the local time of day; it stands still
// while the window is minimised), screenshots, files in a directory of the player's and the
// console the program was started from.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/desktop_settings.h"
#include "platform/held_back_clock.h"
#include "platform/machine.h"
#include "platform/screen_image.h"
#include "platform/script/watching_machine.h"
#include "platform/windows/win32_events.h"
#include "platform/windows/win32_presenter.h"
#include "platform/windows/windows_clock.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_screenshots.h"
#include "platform/windows/windows_terminal.h"
#include "platform/windows/xinput_pads.h"

namespace platform::windows {

class WindowsMachine : public Machine {
  public:
    // WindowFailure when there is no desktop to open the window on. The renderer is
    // Windows' own: settings.renderer is not read.
    explicit WindowsMachine(desktop::DesktopSettings settings);
    WindowsMachine(const WindowsMachine&) = delete;
    WindowsMachine& operator=(const WindowsMachine&) = delete;
    ~WindowsMachine() override = default;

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
    std::string terminalLastLine() const { return terminal_.lastLine(); }
    static bool terminalSeen() { return WindowsTerminal::seen(); }
    // Told the name of every screenshot the player takes.
    void onScreenshot(std::function<void(const std::string&)> taken) {
        screenshotTaken_ = std::move(taken);
    }
    // A replay watched: the title says so.
    void showWatching(const script::WatchState& state) { presenter_.setWatching(state); }

  private:
    using Clock = TickClock::Clock;

    // The window's messages waiting now taken, a close asked for thrown, and the clock
    // standing still while the window is minimised.
    void takeMessages();
    // The controllers' keys due now.
    void takeControllers(Clock::time_point now);
    // Waits for a message or until `until`, waking for a controller's look while one is
    // connected.
    void waitUntil(std::optional<Clock::time_point> until);
    void takeScreenshot();

    desktop::DesktopSettings settings_;
    WindowsClock time_;
    HeldBackClock clock_;
    WindowsFileSystem files_;
    WindowsTerminal terminal_;
    WindowsScreenshots screenshots_;
    Win32Events events_;
    Win32Presenter presenter_;
    XInputPads pads_;
    Clock::time_point started_;
    std::function<void(const std::string&)> screenshotTaken_;
};

// A message box of an error: the ending of a run that nobody saw on a terminal.
void showErrorMessage(const std::string& title, const std::string& text);

}  // namespace platform::windows
