#pragma once

// The browser: the game's screens on a canvas, the page's key events, the clock from the time
// of day at start and the page's monotonic clock, files in the browser's storage (mounted
// at the current directory) and a text area for the terminal.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/posix_file_system.h"
#include "platform/sdl/tick_clock.h"

namespace platform::web {

class WebMachine : public Machine {
  public:
    WebMachine();
    WebMachine(const WebMachine&) = delete;
    WebMachine& operator=(const WebMachine&) = delete;
    ~WebMachine() override;

    // The machine that the page's events reach (one at a time).
    static WebMachine* current();

    // --- From the page ---
    // A key for the program (keys typed ahead beyond the buffer are lost).
    void keyTyped(KeyEvent key);
    // The page was hidden or shown again: the clock stands still while it is hidden.
    void visibilityChanged(bool hidden);

    // --- Machine ---
    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override {}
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
    using Clock = sdl::TickClock::Clock;

    // The moment the program's clock shows: the page's time, standing still while hidden.
    Clock::time_point programTime() const;
    // Renders the screen memory for the page when it shows another picture than the last.
    void showIfChanged();

    sdl::TickClock clock_;
    bool hidden_ = false;
    Clock::time_point hiddenSince_{};

    PosixFileSystem files_;
    std::set<FileHandle> writing_;

    const DisplayMemory* display_ = nullptr;
    std::uint64_t shownGeneration_ = 0;
    std::unique_ptr<DisplayMemory> shown_ = std::make_unique<DisplayMemory>();
    bool hasShown_ = false;
    std::vector<std::uint32_t> picture_;  // RGBA, as the canvas takes it

    std::deque<KeyEvent> keys_;
    bool terminalLineOpen_ = false;
};

}  // namespace platform::web
