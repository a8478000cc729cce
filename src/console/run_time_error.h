#pragma once

namespace console {

// A console service failed: the program stops with the error line for this number.
struct RunTimeError {
    int errorNumber;
};

// The program ends with this exit status; thrown by the program stops and caught by
// runProgram.
struct ProgramExit {
    int status;
};

}  // namespace console
