/*
 * Draws the title screen from a table of coloured lines, then polls the keyboard until a key
 * decides the next state. The mode is set and the screen cleared before the first row is printed.
 * Each row passes its own statement to game.at before its cursor move.
 */
#include "game/title.h"

#include "console/colours.h"
#include "game/texts.h"

namespace game {

namespace {

struct TitleLine {
    int colour;  // 0: keeps the colour of the line before
    PlacedText text;
    Statement locate;
};

// Row order matters, because a colour of 0 inherits from the row above: the underline comes out
// white like the heading, and the two rows after the white "push" line stay white too.
constexpr TitleLine kLines[] = {
    {console::White, kTitleHeading, TitleHeadingLocate},
    {0, kTitleUnderline, TitleUnderlineLocate},
    {console::Green, kInstructionsHeading, TitleInstructionsLocate},
    {console::Yellow, kInstructionsUnderline, TitleInstructionsUnderlineLocate},
    {console::White, kInstructionsPush, TitlePushLocate},
    {0, kInstructionsRise, TitleRiseLocate},
    {0, kInstructionsWeight, TitleWeightLocate},
    {console::Red, kInstructionsQuit, TitleQuitLocate},
};

void printLine(Game& game, const TitleLine& line) {
    if (line.colour != 0) {
        game.screen.setColour(line.colour);
    }
    game.at(line.locate);
    game.screen.locate(line.text.place.row, line.text.place.column);
    game.screen.printText(console::Text(line.text.text));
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
        game.variables.keyPressed = game.keyboard.readKey();
        // Only the lower-case letter quits; "Q" starts play like any other key.
        if (game.variables.keyPressed == "q") {
            return GameState::ProgramEnd;
        }
        if (!game.variables.keyPressed.empty()) {
            return GameState::PlayEntry;  // the key itself is dropped
        }
    }
}

}  // namespace game
