#pragma once

// The lifts of a key script: the game played on the simulated PC from the script's text, each
// lift read off the game's own course (the weight, the name on the play screen, won or lost, a
// new record, the record it played on), with a key script of its own that plays that lift
// alone (one_lift.h).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/script/key_script.h"

namespace replays {

enum class Outcome {
    Won,
    Lost,
    Unfinished,  // the script ended, or the game stopped, before the result
};

struct Lift {
    int number = 0;  // 1 for the script's first lift
    // Simulated time since the start: the play screen before the lift came up, the lift began
    // (the key that starts it was taken), its result was on the screen.
    std::chrono::nanoseconds playScreenAt{};
    std::chrono::nanoseconds startedAt{};
    std::chrono::nanoseconds resultAt{};
    float weightKg = 0;
    std::string name;  // as the play screen shows it, UTF-8
    Outcome outcome = Outcome::Unfinished;
    bool newRecord = false;
    // The record the lift started from: its weight and holder (UTF-8), and the record file's
    // bytes (code page 437, CR LF) as they were.
    float recordKg = 0;
    std::string recordHolder;
    std::string recordFile;
    // A key script that plays this lift alone: from the play screen before it to its result,
    // on the record it played on, with its name and weight; nothing when the record can't be
    // written as a record line, or the lift started a step into its pacing (the lift before
    // it ended on an odd step), where a lift from the title never starts.
    std::optional<std::string> script;
};

struct LiftList {
    std::vector<Lift> lifts;
    std::chrono::nanoseconds end{};  // of the whole run, simulated
};

// The lifts of the script in `text`. A script without a record line plays on `recordFile`
// (the record file's bytes), or on no record at all when there is none: the game then stops
// at once, with no lift. A malformed script gives its error.
std::variant<LiftList, platform::script::ScriptError> listLifts(
    std::string_view text, const std::optional<std::string>& recordFile);

// The same for a script already read.
LiftList listLifts(const platform::script::KeyScript& keys,
                   const std::optional<std::string>& recordFile);

// The heaviest lift won, the first of equals; nothing when none was won.
const Lift* heaviestWonLift(const LiftList& list);
// The last lift that set a new record; nothing when none did.
const Lift* lastRecordLift(const LiftList& list);

// "won", "lost" or "unfinished".
std::string_view outcomeWord(Outcome outcome);
// The list as `varstapunto --lifts` prints it: a line a lift,
//   "1  4.000 s  110 kg  Jääkarhu  won, a new record  (record 100 kg, Matti)"
// or a line that says there is none.
std::string liftTable(const LiftList& list);

}  // namespace replays
