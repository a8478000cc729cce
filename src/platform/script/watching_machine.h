#pragma once

// A replay watched on a platform's screen: the game runs on the simulated PC that plays the
// script (its virtual clock, so the pictures are those of --headless at the same simulated
// times), and this machine shows its screen on another machine, the platform's own, in real
// time (replay_pace.h) at the speed the viewer picks. The viewer's keys on that machine steer
// the replay and never reach the game:
//
//   Space         pauses, and goes on
//   1 2 4 0       speed x1, x2, x4, and half speed
//   Left, Right   the previous and the next lift (the moments the watcher is given)
//   Home          starts it again
//   Esc           stops it (so does closing the window)
//
// Going forward runs the replay ahead without showing it; going back ends this run with a
// moment to start again from (restartAt), which the owner of the run plays afresh up to that
// moment. When the script ends or the viewer stops it, its last picture stays on the screen
// (a while, then the program ends): the program's closing screen is never shown.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/machine.h"
#include "platform/script/replay_pace.h"
#include "platform/scripted_machine.h"

namespace platform::script {

// The speed x1, in the quarters that the speeds below count in.
inline constexpr int kQuartersAtOne = 4;

// What the viewer sees of the replay's course, for the platform's own signs of it (a title,
// buttons).
struct WatchState {
    bool paused = false;
    int speedQuarters = kQuartersAtOne;  // the speed in quarters: 2 is half speed, 16 is x4
    int lift = 0;                        // the lift shown (1 for the first), 0 before the first
    int lifts = 0;
    bool ended = false;  // the script has played to its end: its last picture stays
    // How long the replay has taken to watch so far, by its own pace at the speeds it was
    // shown at (pauses and skips left out): the viewer's time in the replay's reckoning,
    // whatever the real clock did.
    std::chrono::nanoseconds watched{};
};

class WatchingMachine : public Machine {
  public:
    using Nanoseconds = std::chrono::nanoseconds;
    // Real time; the steady clock when not given.
    using Stopwatch = std::function<Nanoseconds()>;

    // How long the last picture stays when the script has played to its end.
    static constexpr Nanoseconds kLastPictureStays = std::chrono::seconds(3);
    // Left within this long of a lift's start goes to the lift before it.
    static constexpr Nanoseconds kPreviousLiftWithin = std::chrono::seconds(2);

    struct Settings {
        int speedQuarters = kQuartersAtOne;
        // Where each lift's part of the replay starts (simulated time since the start), in
        // time order.
        std::vector<Nanoseconds> lifts;
        // The replay is run ahead to this moment before anything is shown.
        Nanoseconds startAt{};
        // Told of every change of the state.
        std::function<void(const WatchState&)> onState;
    };

    // `replay` plays the script; it echoes nothing (its terminal text goes to `screen`).
    WatchingMachine(ScriptedMachine& replay, Machine& screen, Stopwatch stopwatch,
                    Settings settings);
    WatchingMachine(ScriptedMachine& replay, Machine& screen, Stopwatch stopwatch = {})
        : WatchingMachine(replay, screen, std::move(stopwatch), Settings()) {}

    // Whether the viewer stopped the replay before its end.
    bool stopped() const { return stopped_; }
    // The moment to play the replay again from, when the viewer asked to go back.
    std::optional<Nanoseconds> restartAt() const { return restartAt_; }
    const WatchState& state() const { return state_; }
    // Runs when the script has played to its end, as its last picture begins to stay.
    void onEnd(std::function<void()> ended) { onEnd_ = std::move(ended); }

    // --- Machine ---
    void attachDisplay(const DisplayMemory& display) override;
    void present() override;
    std::optional<KeyEvent> pollKey() override;
    void consoleOperation() override;
    std::uint32_t tickCount() override;
    void sleepUntilTickAfter(std::uint32_t tick) override;
    void waitForKey(std::optional<std::chrono::microseconds> limit) override;
    FileSystem& files() override;
    void writeTerminal(std::string_view cp437) override;
    std::optional<std::string> environment(std::string_view name) override;
    bool reserveWorkingMemory(std::size_t bytes) override;
    void finish(int exitStatus) override;

  private:
    // Runs a call of the replay; when it ends the replay, the time up to its end is shown.
    template <typename Call>
    decltype(auto) replaying(Call&& call);
    // Waits until the replay's present moment is due on the real clock.
    void keepPace();
    // Whether the screen shows the picture it showed at the last wait for a key.
    bool samePictureAsBefore();
    // Shows the screen until the replay's shown moment `shownAt` is due, taking the viewer's
    // keys.
    void showUntil(Nanoseconds shownAt);
    // The last picture a while; Home or Left during it ask to watch again.
    void holdLastPicture();
    // From now on the screen shows the picture as it is, whatever the program does as it ends.
    void freezePicture();
    // What the viewer's key does (most keys nothing).
    void control(KeyEvent key);
    void goForwardTo(Nanoseconds at);
    [[noreturn]] void goBackTo(Nanoseconds at);
    // The real time (since the start) at which the shown moment `shownAt` is due.
    Nanoseconds dueAt(Nanoseconds shownAt) const;
    Nanoseconds realNow() const { return stopwatch_() - start_; }
    // From now on, the shown moment of the replay's present is due now.
    void anchor();
    bool seeking() const { return replay_.elapsed() < seekTo_; }
    void updateLift();
    Nanoseconds watchedNow() const;
    void tell();

    ScriptedMachine& replay_;
    Machine& screen_;
    Stopwatch stopwatch_;
    Settings settings_;
    Nanoseconds start_{};
    ReplayPace pace_;
    Nanoseconds anchorReal_{};
    Nanoseconds anchorShown_{};
    Nanoseconds watchedAtAnchor_{};
    Nanoseconds pausedAt_{};
    Nanoseconds seekTo_{};
    const DisplayMemory* display_ = nullptr;
    std::unique_ptr<DisplayMemory> waitedOn_;     // the picture at the last wait for a key
    std::unique_ptr<DisplayMemory> lastPicture_;  // the screen's, once the replay is over
    std::uint64_t waitedOnGeneration_ = 0;
    WatchState state_;
    bool told_ = false;
    bool stopped_ = false;
    bool ended_ = false;  // the script played to its end
    std::optional<Nanoseconds> restartAt_;
    std::function<void()> onEnd_;
};

}  // namespace platform::script
