/*
 * Plays the whole game on a simulated PC over files in memory, then sorts the run by its terminal
 * text first and by whether a picture was ever shown last.
 */
#include "game_on_memory.h"

#include <cmath>
#include <cstdlib>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "support/quiet_pc.h"

namespace fuzz {

MemoryPc::MemoryPc(platform::MemoryFileSystem& memory)
    : SimulatedPc(testing_support::quietOptions(), memory) {}

void MemoryPc::present() {
    SimulatedPc::present();
    // Latched, so a later present without a picture cannot undo it.
    sawPicture = sawPicture || hasPicture();
}

Outcome runGame(MemoryPc& pc) {
    Outcome outcome;
    outcome.status = console::runProgram(pc, game::run);
    const std::string& terminal = pc.terminalOutput();
    const auto error = terminal.find("Error ");
    const auto at = terminal.find(" at pgm-ctr: ");
    if (error != std::string::npos && at != std::string::npos && error < at) {
        outcome.kind = Outcome::ErrorStop;
        // The 6 skips "Error " itself, and atoi stops at the next space: "Error 62 at pgm-ctr: "
        // gives 62.
        outcome.errorNumber = std::atoi(terminal.c_str() + error + 6);
    } else if (terminal.find("Olet muuttanut enn\x84tyksi\x84!!! TSOT TSOT!!!") !=
               std::string::npos) {
        outcome.kind = Outcome::TamperStop;
    } else if (pc.sawPicture) {
        outcome.kind = Outcome::Started;
    }
    return outcome;
}

std::string validRecord() {
    const long check = std::lround(game::recordCheckValue(100, "Matti"));
    return "100,\"Matti\"," + std::to_string(check) + "\r\n";
}

}  // namespace fuzz
