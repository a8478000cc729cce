#pragma once

// The picture with the game's texts in English in place: the same 8 x 8 font and colours,
// each English text within the cells its Finnish one leaves free, everything else as it is.
// Only what a player sees: the screen memory, screenshots of key scripts and replays are
// never translated.

#include <array>
#include <string_view>

#include "game/texts.h"
#include "platform/display_memory.h"
#include "platform/font8x8.h"

namespace guide {

// A game text and its English (code page 437), and the cells from the text's column that the
// English may take: the Finnish text's own and the blank ones after it that nothing else of
// the screen ever uses.
struct Translation {
    game::PlacedText finnish;
    std::string_view english;
    int room;
    std::string_view after{};  // what the console shows right after the Finnish text
};

inline constexpr int kGraphicsColumns = platform::kGraphicsWidth / platform::kCellSize;

inline constexpr std::array kTranslations = {
    // The title. Its heading is the game's name, and stays.
    Translation{game::kInstructionsHeading, "INSTRUCTIONS:", kGraphicsColumns - 13},
    Translation{game::kInstructionsUnderline, "-------------", kGraphicsColumns - 13},
    Translation{game::kInstructionsPush, "Hammering the J and K keys", kGraphicsColumns - 3},
    Translation{game::kInstructionsRise, "you make the weight rise.", kGraphicsColumns - 7},
    Translation{game::kInstructionsWeight, "+ and - set the weight.", kGraphicsColumns - 7},
    Translation{game::kInstructionsQuit, "Q ends the game.", kGraphicsColumns - 9},
    // The play screen: the number follows each label at once.
    Translation{game::kWeightLabel, "WEIGHT", 6},
    Translation{game::kRecordLabel, "WR:", 3},
    Translation{game::kNameHint, "<V> new name", kGraphicsColumns},
    // The typed name follows the prompt's "? ".
    Translation{game::kNamePrompt, "Enter new name", 14, "? "},
    // The results, over the play screen.
    Translation{game::kLiftWon, "YOU MADE IT!!!", kGraphicsColumns},
    Translation{game::kLiftLost, "YOU FAILED!!!", kGraphicsColumns},
    Translation{game::kNewWorldRecord, "NEW WORLD RECORD!", kGraphicsColumns},
    // The stops, on the text screen of 80 columns.
    Translation{game::kTooSlow, "Your computer is too slow! SORRY!!!", 80},
    Translation{game::kTampered, "You have changed the records!!! SHAME SHAME!!!", 80},
};

// A copy of `display` with every game text it shows in English.
platform::DisplayMemory englishPicture(const platform::DisplayMemory& display);

}  // namespace guide
