#include "game/stops.h"

#include "game/texts.h"

namespace game {

void tooSlowStop(Game& game) {
    for (;;) {
        game.at(TooSlowScreenMode);
        game.screen.setScreenMode(console::TextScreenMode);
        game.screen.printText(console::Text(kTooSlow.text));
        game.screen.endLine();
        game.variables.keyPressed = game.keyboard.readKey();
        if (game.variables.keyPressed == " ") {
            game.program.endProgram();
        }
    }
}

void tamperStop(Game& game) {
    const console::Text message(kTampered.text);
    // Still on the starting screen: the message reaches the terminal.
    game.screen.printText(message);
    game.screen.endLine();
    game.at(TamperScreenMode);
    game.screen.setScreenMode(console::TextScreenMode);
    game.screen.printText(message);
    game.screen.endLine();
    // The game is never entered; a key press, or the window closed, ends the program.
    game.program.setExitStatusOnClose(1);
    do {
        game.variables.keyPressed = game.keyboard.readKey();
    } while (game.variables.keyPressed.empty());
    game.program.stopProgram(1);
}

}  // namespace game
