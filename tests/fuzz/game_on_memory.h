#pragma once

// The game on a quiet simulated PC whose files are in memory, and what became of a run.

#include <string>
#include <string_view>

#include "platform/memory_file_system.h"
#include "platform/simulated_pc/simulated_pc.h"

namespace fuzz {

// A quiet simulated PC on files in memory that notes whether a picture was ever shown.
class MemoryPc : public platform::simulated_pc::SimulatedPc {
  public:
    explicit MemoryPc(platform::MemoryFileSystem& memory);
    void present() override;
    bool sawPicture = false;  // a screen mode was switched on at some point
};

// How a run ended.
struct Outcome {
    enum Kind { Started, TamperStop, ErrorStop, Other } kind = Other;
    int status = -1;
    int errorNumber = 0;  // of an error stop
};

// Runs the game to its end (a script's end, or the idle end when nothing is left to happen).
Outcome runGame(MemoryPc& pc);

// A record file that passes its check.
std::string validRecord();

}  // namespace fuzz
