#pragma once

// The program's life: its loading and start, the statement that runs, the numeric faults its
// arithmetic holds, and every way it stops.

#include "console/clock.h"
#include "console/files.h"
#include "console/text_screen.h"
#include "platform/machine.h"

namespace console {

class Program {
  public:
    Program(platform::Machine& machine, TextScreen& screen, Clock& clock, Files& files);

    // Loading: refuses to run without the working memory ("Program too big", exit status 1),
    // and reads the hardware hints from the environment.
    void load();
    // The start: no statement yet, no fault held, the clock started.
    void startProgram();

    [[noreturn]] void endProgram();
    [[noreturn]] void errorReport(int errorNumber, int statementNumber);
    // Ends with the exit status, after the same orderly steps as endProgram.
    [[noreturn]] void stopProgram(int exitStatus);
    // The exit status when the player closes the window (0 unless a stop says otherwise).
    void setExitStatusOnClose(int status) { exitStatusOnClose_ = status; }
    int exitStatusOnClose() const { return exitStatusOnClose_; }

    // The number of the game's statement that runs now; an error stop reports it.
    void setStatement(int statementNumber) { statement_ = statementNumber; }
    int statement() const { return statement_; }

    // Numeric faults: rounding a result to a Number holds a fault (6 overflow, 5 a result that
    // is no number); the check after a store or comparison raises it.
    float toNumber(long double value);
    void holdNumericFault(int errorNumber);
    int pendingNumericError() const { return pendingNumericError_; }
    void checkNumericFault();

  private:
    // Files closed, display back to the starting mode, then the end with this status.
    [[noreturn]] void finishInOrder(int exitStatus);

    platform::Machine& machine_;
    TextScreen& screen_;
    Clock& clock_;
    Files& files_;
    int statement_ = 0;
    int pendingNumericError_ = 0;
    int exitStatusOnClose_ = 0;
};

}  // namespace console
