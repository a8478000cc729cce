#pragma once

// A replay watched on a platform's screen: the game runs on the simulated PC that plays the
// script (its virtual clock, so the pictures are those of --headless at the same simulated
// times), and this machine shows its screen on another machine, the platform's own, in real
// time (replay_pace.h). On that machine Esc and closing the window stop the replay; the
// player's other keys are not the game's. When the script ends, its last picture stays a
// moment.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/headless/simulated_pc.h"
#include "platform/machine.h"
#include "platform/script/replay_pace.h"

namespace platform::script {

class WatchingMachine : public Machine {
  public:
    using Nanoseconds = std::chrono::nanoseconds;
    // Real time; the steady clock when not given.
    using Stopwatch = std::function<Nanoseconds()>;

    // How long the last picture stays when the script has played to its end.
    static constexpr Nanoseconds kLastPictureStays = std::chrono::seconds(3);

    // `replay` plays the script; it echoes nothing (its terminal text goes to `screen`).
    WatchingMachine(headless::SimulatedPc& replay, Machine& screen, Stopwatch stopwatch = {});

    // Whether the player stopped the replay before its end.
    bool stopped() const { return stopped_; }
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
    // Shows the screen until `shownAt` (real time since the start), taking the player's keys.
    void showUntil(Nanoseconds shownAt);

    headless::SimulatedPc& replay_;
    Machine& screen_;
    Stopwatch stopwatch_;
    Nanoseconds start_{};
    ReplayPace pace_;
    const DisplayMemory* display_ = nullptr;
    std::unique_ptr<DisplayMemory> waitedOn_;  // the picture at the last wait for a key
    std::uint64_t waitedOnGeneration_ = 0;
    bool stopped_ = false;
    bool ended_ = false;  // the script played to its end
    std::function<void()> onEnd_;
};

}  // namespace platform::script
