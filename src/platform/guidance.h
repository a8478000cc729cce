#pragma once

// What a platform shows around the picture is told by someone who knows the game (the app
// hands the platform one, as it hands over the screenshots it is told of): the platform asks
// about what it shows and shows the answer, and knows no game text itself.

#include <cstdint>
#include <string>
#include <string_view>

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
};

}  // namespace platform
