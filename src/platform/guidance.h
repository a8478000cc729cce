#pragma once

// What a platform shows around the picture is told by someone who knows the game (the app
// hands the platform one, as it hands over the screenshots it is told of): the platform asks
// about what it shows and shows the answer, and knows no game text itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_memory.h"

namespace platform {

// How the player gives keys, as a subtitle names it: a keyboard alone, a keyboard and a click
// on the picture (a desktop's window or page), the touch screen's buttons, a game controller
// (the last one used wins).
enum class InputKind : std::uint8_t { Keys, Click, Tap, Controller };

// What to say of a picture.
struct ScreenWords {
    std::string subtitle;     // UTF-8, lines apart by "\n"; empty: nothing to say
    bool takingName = false;  // the game takes a typed name: a controller's Start ends it
};

// What the lift meter shows beside the picture.
struct MeterReading {
    enum class Shows : std::uint8_t {
        Nothing,
        Weight,  // the play screen: the chosen weight's needed rate, the best rate so far
        Lift,    // a lift in progress, or the one just over
    };
    Shows shows = Shows::Nothing;
    double weightKg = 0;
    // The steady presses a second the weight needs; 0 when no rate lifts it, or while it is
    // not known yet (`rateKnown`: asking again takes its search further).
    double neededRate = 0;
    bool rateKnown = false;
    double height = 0;         // the bar's height above the row where a lift is lost, rows
    double winningHeight = 0;  // the height at which it is won
    double pressRate = 0;      // presses counted over the last second
    double bestRate = 0;       // the session's best counted rate
    bool won = false;          // the lift just over was won
    bool over = false;         // the lift is over
};

// The course of the last lift that ended, for a graph beside the picture.
struct LiftTrace {
    std::vector<double> heights;  // the bar's height after each step, as MeterReading's
    double winningHeight = 0;
    double seconds = 0;  // how long it lasted
    double weightKg = 0;
    double neededRate = 0;  // 0: no steady rate wins it
    double bestRate = 0;    // the highest rate counted in it
    bool won = false;
};

class Guidance {
  public:
    virtual ~Guidance() = default;

    // Of the display shown, the terminal's last text (code page 437: what is said when the
    // screen shows none of the game's) and how the player gives keys.
    virtual ScreenWords wordsFor(const DisplayMemory& display, std::string_view terminal,
                                 InputKind input) = 0;
    // A line to say when the player typed the character `code` on the display shown (a
    // capital that the game ignores: the Caps Lock hint); empty for none.
    virtual std::string typingHint(const DisplayMemory& display, std::uint8_t code) = 0;
    // What the lift meter shows now.
    virtual MeterReading meter() = 0;
    // The last lift that ended, if any.
    virtual std::optional<LiftTrace> lastLift() = 0;
    // A copy of `display` with the game's texts in English in place, for the player's eyes
    // only (never the screen memory, nor a key script's screenshot).
    virtual DisplayMemory englishPicture(const DisplayMemory& display) = 0;
};

}  // namespace platform
