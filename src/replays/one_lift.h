#pragma once

// A key script of one lift out of a longer one: the title left at once, the name and weight
// of the play screen before the lift set, then the script's own keys from that play screen
// up to the lift's result, at the same times and so on the same ticks of the clock. A fresh
// game's next push is a "k": when the lift's was a "j", its pushes are written with "j" and
// "k" the other way round, which counts each of them as the lift did.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/script/key_script.h"

namespace replays {

struct LiftSlice {
    const platform::script::KeyScript* script = nullptr;
    // The play screen came up at `from`, when the script's first `keysTaken` keys had been
    // read; the lift's result was on the screen at `to`.
    std::chrono::nanoseconds from{};
    std::chrono::nanoseconds to{};
    std::size_t keysTaken = 0;
    // The lift began when `keysAtLift` keys had been read; the next push it counted then was
    // a "j" (the one after a lift's last push), which a fresh game never starts with.
    std::size_t keysAtLift = 0;
    bool expectJ = false;
    // The lift's first step waited for a tick: the lift before it ended a step into the pair
    // of steps a tick paces. A fresh game's first lift never starts there, so no script from
    // the title plays this lift as it went.
    bool pacedFirstStep = false;
    // The record file's bytes then, and the play screen's name (code page 437) and weight.
    std::string recordFile;
    std::string recordHolder;
    float recordKg = 0;
    std::string name;
    float weightKg = 0;
    std::string heading;  // the first line's comment, without "# "
};

// How long the result stays in the lift's script before its end.
inline constexpr std::chrono::nanoseconds kResultStays = std::chrono::seconds(1);

// The script of the slice; nothing when its record or name can't be written in a key script,
// or when its lift started a step into its pacing.
std::optional<std::string> oneLiftScript(const LiftSlice& slice);

// A script time as it is written: whole seconds and as many decimals as it needs, to the
// nanosecond.
std::string scriptSeconds(std::chrono::nanoseconds at);

}  // namespace replays
