/*
 * Draws the title screen from a table of positioned, coloured lines, then polls the keyboard until
 * a key decides between ending the program and starting play. The screen mode is set and the
 * screen cleared before the first line is printed.
 */
#include "game/title.h"

namespace game {

namespace {

struct TitleLine {
    int colour;  // 0: keeps the colour of the line before
    int row;
    int column;
    const char* text;
    Statement locate;
};

// Printed in this order, which matters because a colour of 0 inherits: the underline on row 3
// takes 15 from the heading, and rows 10 and 12 take 15 from row 9.
constexpr TitleLine kLines[] = {
    {15, 2, 10, "VARSTAPUNTO V1.0", TitleHeadingLocate},
    {0, 3, 10, "----------------", TitleUnderlineLocate},
    {2, 7, 14, "OHJEET:", TitleInstructionsLocate},
    {14, 8, 14, "-------", TitleInstructionsUnderlineLocate},
    {15, 9, 4, "R\x84mpytt\x84m\x84ll\x84 J- ja K- nappeja", TitlePushLocate},
    {0, 10, 8, "Saat painon nousemaan.", TitleRiseLocate},
    {0, 12, 8, "+ ja - s\x84\x84t\x84\x84 painon.", TitleWeightLocate},
    {4, 14, 10, "Q-lopettaa pelin.", TitleQuitLocate},
};

void printLine(Game& game, const TitleLine& line) {
    if (line.colour != 0) {
        game.screen.setColour(line.colour);
    }
    game.at(line.locate);
    game.screen.locate(line.row, line.column);
    game.screen.printText(line.text);
    game.screen.endLine();
}

}  // namespace

GameState title(Game& game) {
    game.at(TitleScreenMode);
    game.screen.setScreenMode(console::GraphicsScreenMode);
    game.at(TitleClear);
    game.screen.clearScreen();
    for (const TitleLine& line : kLines) {
        printLine(game, line);
        if (line.locate == TitleUnderlineLocate) {
            game.screen.endLine();  // an empty line below the heading moves the cursor only
        }
    }
    for (;;) {
        // An empty text means no key yet, so the loop reads again.
        game.variables.keyPressed = game.keyboard.readKey();
        if (game.variables.keyPressed == "q") {
            return GameState::ProgramEnd;
        }
        if (!game.variables.keyPressed.empty()) {
            return GameState::PlayEntry;  // the key itself is dropped
        }
    }
}

}  // namespace game
