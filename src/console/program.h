#pragma once

// The clock, the start and the stops of the program, and numeric faults.

#include "console/files.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "platform/machine.h"
#include "platform/pc_timer.h"

namespace console {

// The clock reads whole ticks of the PC's timer in seconds and restarts at 0 at midnight,
// after a day's ticks.
inline constexpr double kClockSecondsPerDay = platform::kTicksPerDay * platform::kTickSeconds;

class Program {
  public:
    Program(platform::Machine& machine, TextScreen& screen, Keyboard& keyboard, Files& files);

    // Loading: refuses to run without the working memory ("Program too big", exit status 1),
    // and reads the hardware hints from the environment.
    void load();
    void startProgram();

    // Seconds since midnight, in whole ticks.
    double readClock();
    // Sleeps until the clock has moved on from its last reading (a wait that reads no keys).
    void waitForNextTick();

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

    // Numeric faults: rounding a result to a Number holds a fault (6 overflow, 11 division by
    // zero, 5 invalid); the check after a store or comparison raises it.
    float toNumber(long double value);
    void holdNumericFault(int errorNumber);
    int pendingNumericError() const { return pendingNumericError_; }
    void checkNumericFault();

  private:
    // Files closed, display back to the starting mode, then the end with this status.
    [[noreturn]] void finishInOrder(int exitStatus);

    platform::Machine& machine_;
    TextScreen& screen_;
    Keyboard& keyboard_;
    Files& files_;
    std::uint32_t lastTick_ = 0;
    int statement_ = 0;
    int pendingNumericError_ = 0;
    int exitStatusOnClose_ = 0;
};

}  // namespace console
