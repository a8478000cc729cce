/*
 * Builds the line that describes a replay by adding parts to a first word, in a fixed order:
 * speed, lift, then state. Normal speed, lift 0 and plain running add nothing, so the shortest
 * note is that one word.
 */
#include "platform/script/watching_note.h"

namespace platform::script {
namespace {

std::string speedText(int quarters) {
    if (quarters % kQuartersAtOne == 0) {
        return "x" + std::to_string(quarters / kQuartersAtOne);
    }
    // The "/4" is fixed text, so it holds while one is four quarters: 8 gives x2, 2 gives x0.5 and
    // 3 gives x3/4.
    return quarters == kQuartersAtOne / 2 ? "x0.5" : "x" + std::to_string(quarters) + "/4";
}

}  // namespace

std::string watchingNote(const WatchState& state, bool finnish) {
    std::string note = finnish ? "Uusinta" : "Replay";
    if (state.speedQuarters != kQuartersAtOne) {
        note += " " + speedText(state.speedQuarters);
    }
    if (state.lift > 0) {
        note += (finnish ? ", nosto " : ", lift ") + std::to_string(state.lift) +
                (finnish ? "/" : " of ") + std::to_string(state.lifts);
    }
    // The end hides a pause when both are set.
    if (state.ended) {
        note += finnish ? ", loppu" : ", the end";
    } else if (state.paused) {
        note += finnish ? ", tauko" : ", paused";
    }
    return note;
}

std::string watchingKeys(bool finnish) {
    return finnish ? "Uusinta: välilyönti tauko, 1 2 4 nopeus, 0 puolet, vasen ja oikea nosto, "
                     "Home alusta, Esc lopettaa."
                   : "Replay: Space pause, 1 2 4 speed, 0 half speed, Left and Right the lift, "
                     "Home again, Esc stop.";
}

}  // namespace platform::script
