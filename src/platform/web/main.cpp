// The game in the browser: the record in the browser's storage, mounted by the page at
// /record, which is the current directory.

#include <unistd.h>

#include <cstdio>

#include "console/console.h"
#include "game/game.h"
#include "platform/web/web_machine.h"

int main() {
    if (::chdir("/record") != 0) {
        std::perror("varstapunto: /record");
        return 1;
    }
    platform::web::WebMachine machine;
    return console::runProgram(machine, game::run);
}
