#pragma once

// The colour numbers of the PC's 16-colour palette that the game and its console draw in, by
// the names a player sees.

namespace console {

enum Colour : int {
    Black = 0,
    Green = 2,
    Red = 4,
    LightGrey = 7,
    LightCyan = 11,
    LightRed = 12,
    Yellow = 14,  // the lifter's body
    White = 15,
};

}  // namespace console
