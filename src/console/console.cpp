#include "console/console.h"

#include <new>
#include <optional>

#include "console/error_numbers.h"
#include "console/run_time_error.h"

namespace console {

namespace {

// The error stop; when it fails itself the run still ends as failed.
int stopWithError(Program& program, int errorNumber) {
    try {
        program.errorReport(errorNumber, program.statement());
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (...) {
    }
    return 1;
}

// The window was closed: files closed and display restored as at any end of the program.
int endOnClose(Console& console) {
    try {
        console.files.closeAllFiles();
        console.screen.restoreStartupMode();
    } catch (const RunTimeError& error) {
        return stopWithError(console.program, error.errorNumber);
    } catch (...) {
        return stopWithError(console.program, InternalError);
    }
    return console.program.exitStatusOnClose();
}

int runToEnd(Console& console, const std::function<void(Console&)>& game) {
    try {
        console.program.load();
        console.program.startProgram();
        game(console);
        console.program.endProgram();  // a game that returns ends as endProgram does
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const RunTimeError& error) {
        return stopWithError(console.program, error.errorNumber);
    } catch (const platform::CloseRequested&) {
        return endOnClose(console);
    } catch (const std::bad_alloc&) {
        return stopWithError(console.program, OutOfMemory);
    } catch (...) {
        return stopWithError(console.program, InternalError);
    }
    return 1;  // not reached: endProgram does not return
}

}  // namespace

Console::Console(platform::Machine& machine)
    : keyboard(machine),
      clock(machine, keyboard),
      screen(machine, keyboard),
      lineInput(machine, screen, keyboard),
      drawing(machine, screen),
      files(machine),
      program(machine, screen, clock, files) {
    machine.attachDisplay(screen.display());
}

int runProgram(platform::Machine& machine, const std::function<void(Console&)>& game) {
    // The console lives until the machine has finished, as the machine shows its display.
    std::optional<Console> console;
    int status = 1;
    try {
        console.emplace(machine);
        status = runToEnd(*console, game);
    } catch (...) {
        status = 1;  // the console could not even be set up
    }
    try {
        machine.finish(status);
    } catch (...) {
        // Nothing is left to report to: the status still tells the run failed or not.
    }
    return status;
}

}  // namespace console
