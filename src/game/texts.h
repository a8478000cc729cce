#pragma once

// Every text the game shows (code page 437), with the row and column it is printed at: the
// screens print from here, and whatever tells a player about a screen reads the same table.

#include <array>
#include <string_view>

namespace game {

// Where a text is printed: row and column from 1; row 0 where the cursor is (the text screen's
// lines scroll).
struct Place {
    int row;
    int column;
};

struct PlacedText {
    Place place;
    std::string_view text;
};

// The title screen.
inline constexpr PlacedText kTitleHeading{{2, 10}, "VARSTAPUNTO V1.0"};
inline constexpr PlacedText kTitleUnderline{{3, 10}, "----------------"};
inline constexpr PlacedText kInstructionsHeading{{7, 14}, "OHJEET:"};
inline constexpr PlacedText kInstructionsUnderline{{8, 14}, "-------"};
inline constexpr PlacedText kInstructionsPush{{9, 4}, "R\x84mpytt\x84m\x84ll\x84 J- ja K- nappeja"};
inline constexpr PlacedText kInstructionsRise{{10, 8}, "Saat painon nousemaan."};
inline constexpr PlacedText kInstructionsWeight{{12, 8}, "+ ja - s\x84\x84t\x84\x84 painon."};
inline constexpr PlacedText kInstructionsQuit{{14, 10}, "Q-lopettaa pelin."};

// The play screen's status lines: a label, the number after it, then its unit.
inline constexpr PlacedText kWeightLabel{{18, 1}, "PAINO:"};
inline constexpr std::string_view kWeightUnit = "KG     ";  // the spaces blank a longer weight's
inline constexpr PlacedText kRecordLabel{{18, 20}, "ME:"};
inline constexpr std::string_view kRecordUnit = "KG";
inline constexpr Place kRecordHolderPlace{19, 20};
inline constexpr Place kPlayerNamePlace{20, 1};
inline constexpr PlacedText kNameHint{{22, 1}, "<V>aihda nimi"};
// The line input puts "? " after it, where the name is typed.
inline constexpr PlacedText kNamePrompt{{20, 1}, "Anna uusi nimi"};

// A lift's result, over the play screen.
inline constexpr PlacedText kLiftWon{{1, 1}, "ONNISTUIT!!!"};
inline constexpr PlacedText kLiftLost{{1, 1}, "EP\x8eONNISTUIT!!!"};
inline constexpr PlacedText kNewWorldRecord{{3, 1}, "UUSI MAAILMAN ENN\x8eTYS!"};

// The two stops, on the text screen.
inline constexpr PlacedText kTooSlow{{0, 1}, "Koneesi on liian hidas! SORI!!!"};
inline constexpr PlacedText kTampered{{0, 1}, "Olet muuttanut enn\x84tyksi\x84!!! TSOT TSOT!!!"};

}  // namespace game
