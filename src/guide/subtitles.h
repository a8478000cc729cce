#pragma once

// English subtitles for players who read no Finnish: what the screen shows and which keys act
// there, found by reading the screen back and matching it against the game's texts, so that a
// subtitle never disagrees with the picture. The game itself knows nothing of them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display_memory.h"
#include "platform/guidance.h"

namespace guide {

// The game's screens as the screen reader tells them apart.
enum class Screen : std::uint8_t {
    None,  // nothing of the game's (the starting screen, a screen being built)
    Title,
    Play,       // the play screen, waiting for a key
    NameEntry,  // the play screen's prompt for a new name
    Lift,       // a lift in progress
    Won,
    NewRecord,  // won, and the lift is a new world record
    Lost,
    TooSlow,  // the machine could not keep the lift's pace
    Tamper,   // the record file was edited by hand
};

// Which of the game's screens the display shows.
Screen screenShown(const platform::DisplayMemory& display);

// Who the subtitle speaks to: a player, in the words of the input in use, or the viewer of a
// replay, who is told what the lifter does and never what to press.
struct Audience {
    platform::InputKind input = platform::InputKind::Keys;
    bool watching = false;
};

// One to three short English lines (UTF-8, "\n" between them) saying what the screen shows
// and which keys do what; empty when it shows none of the game's screens.
std::string subtitleFor(const platform::DisplayMemory& display, Audience audience = {});

// The same for the last line the program wrote to its terminal (code page 437; the text may
// hold earlier lines, and line ends after the last are left out): the error line, the tamper
// message, the record's check number at start. Empty for any other line.
std::string subtitleForTerminal(std::string_view cp437Text);

// Whether the last line of terminal text (code page 437) is the tamper message.
bool showsTamperMessage(std::string_view cp437Text);

// Said when the player typed a capital letter that the game ignores.
inline constexpr std::string_view kCapsLockHint =
    "Caps Lock or Shift is on: the game reads small letters.";

// Whether `code`, a typed character, is a capital letter whose small letter acts on the screen
// shown while the capital does not (the game compares keys exactly): "J" and "K" in a lift,
// "J", "K", "V" and "Q" on the play screen, "Q" on the title (it goes on instead of quitting).
bool isIgnoredCapital(const platform::DisplayMemory& display, std::uint8_t code);

}  // namespace guide
