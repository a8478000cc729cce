#pragma once

// The guide: what a platform shows around the picture, from the game's own texts, for a
// player or for the viewer of a replay.

#include "platform/guidance.h"

namespace guide {

class Guide : public platform::Guidance {
  public:
    // `watching`: the session is a replay being watched, whose viewer is told what the
    // lifter does and never what to press.
    explicit Guide(bool watching = false) : watching_(watching) {}

    platform::ScreenWords wordsFor(const platform::DisplayMemory& display,
                                   std::string_view terminal, platform::InputKind input) override;
    std::string typingHint(const platform::DisplayMemory& display, std::uint8_t code) override;

  private:
    bool watching_;
};

}  // namespace guide
