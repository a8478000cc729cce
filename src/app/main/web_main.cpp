// The game in the browser, its record in the browser's storage that the page mounts at
// /record.

#include "console/console.h"
#include "game/flow.h"
#include "platform/web/web_machine.h"

int main() {
    platform::web::WebMachine machine("/record");
    return console::runProgram(machine, game::run);
}
