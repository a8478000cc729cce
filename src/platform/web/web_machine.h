#pragma once

// The browser: the game's screens on a canvas, the page's key events, the clock from the time
// of day at start and the page's monotonic clock, files in the browser's storage (mounted
// at /record, the directory the page opens the record in) and a text area for the terminal.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gamepads.h"
#include "platform/guidance.h"
#include "platform/machine.h"
#include "platform/screen_image.h"
#include "platform/tick_clock.h"
#include "platform/type_ahead.h"
#include "platform/web/browser_storage.h"

namespace platform::web {

class WebMachine : public Machine {
  public:
    // The record's storage is mounted at `storageDirectory`; `guidance` (when not null) says
    // what the page tells around the picture, and outlives the machine.
    explicit WebMachine(std::string storageDirectory, Guidance* guidance = nullptr);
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
    // A button of game controller `pad` (the browser's standard layout) moved to `position`, 0
    // to 1, at `now` on the page's monotonic clock: its key, when it went down now.
    void padMoved(int pad, PadButton button, float position, Gamepads::Time now);
    // The keys of held D-pads that fell due by `now`.
    void padRepeats(Gamepads::Time now);
    // Game controller `pad` is gone.
    void padGone(int pad) { pads_.unplug(pad); }
    // The picture on the canvas as colour numbers (empty before the first picture and on the
    // starting screen).
    const IndexedImage& shownPicture() const { return shownImage_; }
    // Whether the picture shows the game's texts in English (the guidance's English picture);
    // the screen memory is never changed.
    void showEnglish(bool on);

    // --- Machine ---
    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override;
    std::uint32_t tickCount() override;
    void sleepUntilTickAfter(std::uint32_t tick) override;
    void waitForKey(std::optional<std::chrono::microseconds> limit) override;
    FileSystem& files() override { return storage_; }
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t bytes) override;
    void finish(int exitStatus) override;

  private:
    using Clock = TickClock::Clock;

    // The moment the program's clock shows: the page's time, standing still while hidden.
    Clock::time_point programTime() const;
    // Renders the screen memory for the page when it shows another picture than the last.
    void showIfChanged();
    // Renders the screen memory shown (in English when asked) and hands it to the page.
    void showPicture();
    // Tells the page the subtitle of what the screen (or else the terminal) shows, when it
    // changed; `hint` is a line said under it.
    void updateSubtitle(std::string_view hint = {});
    // A key queued, given through a controller or not.
    void queueKey(KeyEvent key, bool fromController);
    // How the player gives keys now: the controller when it gave the last one.
    InputKind input() const { return controllerLast_ ? InputKind::Controller : pointerInput_; }

    TickClock clock_;
    bool hidden_ = false;
    Clock::time_point hiddenSince_{};

    BrowserStorage storage_;

    const DisplayMemory* display_ = nullptr;
    std::uint64_t shownGeneration_ = 0;
    std::unique_ptr<DisplayMemory> shown_ = std::make_unique<DisplayMemory>();
    bool hasShown_ = false;
    bool firstPictureShown_ = false;
    bool yieldDue_ = false;  // the first picture shown: the next console operation yields
    IndexedImage shownImage_;
    std::vector<std::uint32_t> picture_;  // RGBA, as the canvas takes it

    TypeAhead keys_;
    Gamepads pads_;

    Guidance* guidance_;
    InputKind pointerInput_;  // Tap on a touch screen, else Click
    bool controllerLast_ = false;
    std::string terminalText_;  // the terminal's last lines, code page 437
    std::string shownSubtitle_;
    bool nameEntry_ = false;
    bool english_ = false;
};

}  // namespace platform::web
