#pragma once

// The guide: what a platform shows around the picture, from the game's own texts, for a
// player or for the viewer of a replay.

#include "guide/lift_meter.h"
#include "guide/needed_rate.h"
#include "platform/guidance.h"

namespace guide {

class Guide : public platform::Guidance {
  public:
    // `watching`: the session is a replay being watched, whose viewer is told what the
    // lifter does and never what to press.
    explicit Guide(bool watching = false) : watching_(watching) {}
    Guide(const Guide&) = delete;
    Guide& operator=(const Guide&) = delete;

    // What follows the game's lifts: hand it to the game (game::runObserved).
    LiftMeter& lifts() { return meter_; }

    platform::ScreenWords wordsFor(const platform::DisplayMemory& display,
                                   std::string_view terminal, platform::InputKind input) override;
    std::string typingHint(const platform::DisplayMemory& display, std::uint8_t code) override;
    platform::MeterReading meter() override { return meter_.reading(); }
    platform::DisplayMemory englishPicture(const platform::DisplayMemory& display) override;
    std::optional<platform::LiftTrace> lastLift() override;

  private:
    bool watching_;
    NeededRates rates_;
    LiftMeter meter_{rates_};
};

}  // namespace guide
