// The record file as the game reads it at start: any bytes in "paino.enk" end in the title
// screen, the tamper stop, or an error stop with a number the reading can raise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_on_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::MemoryFileSystem memory;
    memory.put("paino.enk", std::string(reinterpret_cast<const char*>(data), size));
    fuzz::MemoryPc pc(memory);
    const fuzz::Outcome outcome = fuzz::runGame(pc);
    bool expected = false;
    switch (outcome.kind) {
        case fuzz::Outcome::Started:
            expected = outcome.status == 0;
            break;
        case fuzz::Outcome::TamperStop:
            expected = outcome.status == 1;
            break;
        case fuzz::Outcome::ErrorStop:
            // Past the end of the data (62), a number beyond single precision (6), and the
            // numeric faults of the check's arithmetic (5 invalid, 11 division by zero).
            expected =
                outcome.status == 1 && (outcome.errorNumber == 62 || outcome.errorNumber == 6 ||
                                        outcome.errorNumber == 5 || outcome.errorNumber == 11);
            break;
        case fuzz::Outcome::Other:
            break;
    }
    if (!expected) {
        std::fprintf(stderr, "unexpected outcome: kind %d, status %d, error %d; terminal: %s\n",
                     static_cast<int>(outcome.kind), outcome.status, outcome.errorNumber,
                     pc.terminalOutput().c_str());
        std::abort();
    }
    return 0;
}
