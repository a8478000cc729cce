/*
 * Runs small stand-alone games through console::runProgram on a simulated PC and checks what is
 * left when they end: the exit status, the terminal text, the files and whether a picture still
 * shows. Each game gets a Console and leaves by returning, by calling a program method that ends
 * the run, or by an exception, which runProgram turns into a status and, for an error, one
 * terminal line. Faults in number conversion follow another path: they are held in the program and
 * raised only at a check. The later tests skip runProgram and call a Console directly, so that a
 * raised fault can be caught and the tick clock read.
 */
#include "console/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/run_time_error.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "platform/pc_timer.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "support/quiet_pc.h"
#include "support/run_time_errors.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using console::Console;
using console::FileMode;
using console::ProgramExit;
using console::RunTimeError;
using platform::simulated_pc::SimulatedPc;
using testing_support::quietOptions;
using testing_support::ScratchDirectory;

using Game = std::function<void(Console&)>;

class ProgramRun : public ::testing::Test {
  protected:
    // Runs the game to its end; the status must be the one the machine was finished with.
    int run(const Game& game) {
        // Replaces the machine of the run before with a new one, so nothing carries over between
        // the cases of a loop. Changes to `options` must therefore come before run(); the finished
        // machine stays in `pc` for the checks after it.
        pc.emplace(options, *files);
        const int status = console::runProgram(*pc, game);
        EXPECT_EQ(pc->finishedWith(), status);
        return status;
    }
    const std::string& terminal() const { return pc->terminalOutput(); }

    // The order matters: the machine is built on *files and so is declared after it, to be
    // destroyed first.
    ScratchDirectory directory;
    std::unique_ptr<platform::FileSystem> files = platform::host::directoryFiles("");
    SimulatedPc::Options options = quietOptions();
    std::optional<SimulatedPc> pc;
};

TEST_F(ProgramRun, ErrorStopPrintsTheErrorLineOnANewLine) {
    const struct {
        int errorNumber;
        int statement;
        const char* line;
    } cases[] = {
        {53, 12, "\nError 53 at pgm-ctr: 12\n"},
        {5, 0, "\nError 5 at pgm-ctr: 0\n"},
        {255, 30405, "\nError 255 at pgm-ctr: 30405\n"},
    };
    // The number comes from the thrown error and the statement from the last setStatement: 53
    // thrown after setStatement(12) gives "Error 53 at pgm-ctr: 12".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorNumber);
        EXPECT_EQ(run([&](Console& console) {
                      console.program.setStatement(c.statement);
                      throw RunTimeError{c.errorNumber};
                  }),
                  1);
        EXPECT_EQ(terminal(), c.line);
    }
}

// The file is open for output with an item already written when the error comes. The old contents
// must survive, and the directory listing shows that no half-written file stays beside it.
// errorReport is handed the statement, 7, so no setStatement is needed.
TEST_F(ProgramRun, ErrorStopPutsTheStartingScreenBackAndKeepsTheOldFile) {
    ScratchDirectory::write("paino.enk", "old");
    EXPECT_EQ(run([](Console& console) {
                  console.screen.setScreenMode(7);
                  console.files.openFile(1, "paino.enk", FileMode::Output);
                  console.files.writeTextItem(1, "new");
                  console.program.errorReport(61, 7);
              }),
              1);
    EXPECT_FALSE(pc->hasPicture());
    EXPECT_EQ(terminal(), "\nError 61 at pgm-ctr: 7\n");
    EXPECT_EQ(ScratchDirectory::read("paino.enk"), "old");
    EXPECT_EQ(directory.names(), std::vector<std::string>{"paino.enk"});
}

// An error gives status 1 and an error line, a closed window the status set for it, or 0 if none
// was set. With no key queued, nextKey ends as if the window were closed. An exception that is no
// RunTimeError is reported as error 51, here at statement 0 because none was set.
TEST_F(ProgramRun, EveryWayOutEndsWithItsStatus) {
    const struct {
        const char* way;
        Game game;
        int status;
        const char* terminal;
    } cases[] = {
        {"endProgram", [](Console& c) { c.program.endProgram(); }, 0, ""},
        {"stopProgram", [](Console& c) { c.program.stopProgram(3); }, 3, ""},
        {"game returns", [](Console&) {}, 0, ""},
        {"errorReport", [](Console& c) { c.program.errorReport(75, 2); }, 1,
         "\nError 75 at pgm-ctr: 2\n"},
        {"failing service",
         [](Console& c) {
             c.program.setStatement(4);
             c.files.openFile(1, "missing", console::FileMode::Input);
         },
         1, "\nError 53 at pgm-ctr: 4\n"},
        {"window closed", [](Console& c) { c.keyboard.nextKey(); }, 0, ""},
        {"window closed, status set",
         [](Console& c) {
             // Has to come before nextKey, which does not return here.
             c.program.setExitStatusOnClose(4);
             c.keyboard.nextKey();
         },
         4, ""},
        {"fault of the port itself", [](Console&) { throw std::logic_error("bug"); }, 1,
         "\nError 51 at pgm-ctr: 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        EXPECT_EQ(run(c.game), c.status);
        EXPECT_EQ(terminal(), c.terminal);
    }
}

// The game never closes its file, so the end of the run has to put the new contents in place.
TEST_F(ProgramRun, OrderlyEndsKeepWhatWasWritten) {
    const Game ways[] = {
        [](Console& c) { c.program.endProgram(); },
        [](Console& c) { c.keyboard.nextKey(); },  // the window is closed
    };
    for (const auto& end : ways) {
        ScratchDirectory::write("paino.enk", "old");
        EXPECT_EQ(run([&](Console& console) {
                      console.screen.setScreenMode(7);
                      // Upper case on purpose: the run must replace the existing "paino.enk",
                      // which is read back below under its lower-case name.
                      console.files.openFile(1, "PAINO.ENK", FileMode::Output);
                      console.files.writeTextItem(1, "new");
                      end(console);
                  }),
                  0);
        EXPECT_FALSE(pc->hasPicture());
        // writeTextItem puts quotes round the text, so they are part of the file.
        EXPECT_EQ(ScratchDirectory::read("paino.enk"), "\"new\"");
    }
}

TEST_F(ProgramRun, WindowClosedByTheScriptWhileThePlayScreenPolls) {
    options.operationCost = 1ms;
    for (const int status : {0, 2}) {
        SCOPED_TRACE(status);
        int polls = 0;
        // Built here and not by run(), because the close must be scheduled on the machine before
        // the game starts.
        pc.emplace(options, *files);
        pc->scheduleAction(100ms, [] { throw platform::CloseRequested{}; });
        EXPECT_EQ(console::runProgram(*pc,
                                      [&](Console& console) {
                                          console.program.setExitStatusOnClose(status);
                                          console.screen.setScreenMode(7);
                                          // Nothing in the loop ends it; only the CloseRequested
                                          // thrown by the scheduled action gets out.
                                          for (;;) {
                                              console.keyboard.readKey();
                                              ++polls;
                                          }
                                      }),
                  status);
        // A lower bound only: polls of a still screen sleep, so few are needed to reach 100 ms.
        // The poll cut short by the close is not counted.
        EXPECT_GE(polls, 1);
        EXPECT_GE(pc->elapsed(), 100ms);  // the quiet screen's polls waited for the close
        EXPECT_FALSE(pc->hasPicture());
    }
}

TEST_F(ProgramRun, RefusesToRunWithoutItsWorkingMemory) {
    // Both sides of the limit: with 99615 bytes the game is never called and the status is 1, with
    // one byte more it runs.
    for (const std::size_t bytes : {std::size_t(99615), std::size_t(99616)}) {
        SCOPED_TRACE(bytes);
        options.memoryBytes = bytes;
        bool started = false;
        const int status = run([&](Console& console) {
            started = true;
            console.program.endProgram();
        });
        EXPECT_EQ(started, bytes == 99616);
        EXPECT_EQ(status, started ? 0 : 1);
        EXPECT_EQ(terminal(), started ? "" : "Program too big\n");
    }
}

// The variable's presence with a yes or no value counts, not which of the two: "n" and "false"
// refuse the graphics screen just as "Y" does, while "x" does not. The name must match in case. A
// refusal is error 5 from setScreenMode, reported at statement 3.
TEST_F(ProgramRun, CgaSnowCheckGivenAtAllTakesTheGraphicsScreen) {
    const struct {
        const char* name;
        std::optional<const char*> value;
        bool refused;
    } cases[] = {
        {"CGASNOWCHK", "Y", true},
        {"CGASNOWCHK", "n", true},
        {"CGASNOWCHK", "true", true},
        {"CGASNOWCHK", "false", true},
        {"CGASNOWCHK", "x", false},
        {"CGASNOWCHK", "", false},
        {"CGASNOWCHK", std::nullopt, false},
        {"cgasnowchk", "Y", false},
        {"HERC", "Y", false},
        {"VGA", "Y", false},
        {"87", "N", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value.value_or("(unset)"));
        // The options outlive a case, so the variable of the case before must go.
        options.environment.clear();
        // An unset value leaves the name out of the environment altogether.
        if (c.value) {
            options.environment[c.name] = *c.value;
        }
        const int status = run([](Console& console) {
            console.program.setStatement(3);
            console.screen.setScreenMode(7);
            console.program.endProgram();
        });
        EXPECT_EQ(status, c.refused ? 1 : 0);
        EXPECT_EQ(terminal(), c.refused ? "\nError 5 at pgm-ctr: 3\n" : "");
    }
}

// 1e39 is beyond the largest float, about 3.4e38, so toNumber holds error 6 without throwing.
// Changing the mode and printing do not raise it; checkNumericFault does, and the line names
// statement 11, current at the check, not 10, where the overflow arose.
TEST_F(ProgramRun, HeldFaultIsRaisedAtTheNextCheckWithItsStatement) {
    bool printedAfterFault = false;
    EXPECT_EQ(run([&](Console& console) {
                  auto& program = console.program;
                  program.setStatement(10);
                  program.toNumber(1e39L);  // only printed, never stored
                  EXPECT_EQ(program.pendingNumericError(), 6);
                  console.screen.setScreenMode(0);
                  console.screen.printText("still running");
                  printedAfterFault = true;
                  program.setStatement(11);
                  program.checkNumericFault();
                  ADD_FAILURE() << "the check did not raise the fault";
              }),
              1);
    EXPECT_TRUE(printedAfterFault);
    EXPECT_EQ(terminal(), "\nError 6 at pgm-ctr: 11\n");
}

// No runProgram here, so a raised fault reaches the test as an exception. The members are built in
// order, each on the one before: files, machine, console, then the reference to its program.
class ProgramNumbers : public ::testing::Test {
  protected:
    ScratchDirectory directory;
    std::unique_ptr<platform::FileSystem> files = platform::host::directoryFiles("");
    SimulatedPc pc{quietOptions(), *files};
    Console console{pc};
    console::Program& program = console.program;
};

TEST_F(ProgramNumbers, RoundingToANumberHoldsOverflowAndInvalid) {
    // The largest float is 0x1.fffffep+127 and the next step up would be 2^128, so 0x1.ffffffp+127
    // lies exactly between them. The tie goes to the even side, which is infinity, hence error 6;
    // anything below the midpoint still rounds down to kMax.
    constexpr float kMax = std::numeric_limits<float>::max();
    const long double inf = std::numeric_limits<long double>::infinity();
    const struct {
        long double value;
        int fault;
    } cases[] = {
        {0.1L, 0},
        {1e-50L, 0},  // underflow is no fault
        {kMax, 0},
        {0x1.fffffefffffffp+127L, 0},  // rounds down to the largest float
        {0x1.ffffffp+127L, 6},         // halfway: rounds up to infinity
        {-0x1.ffffffp+127L, 6},
        {1e39L, 6},
        {inf, 6},
        {-inf, 6},
        {std::numeric_limits<long double>::quiet_NaN(), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        const float stored = program.toNumber(c.value);
        EXPECT_EQ(program.pendingNumericError(), c.fault);
        if (c.fault == 0) {
            EXPECT_EQ(stored, static_cast<float>(c.value));
            EXPECT_NO_THROW(program.checkNumericFault());
        } else {
            EXPECT_EQ(testing_support::errorOf([&] { program.checkNumericFault(); }), c.fault);
            // Raising a fault also clears it. The cases share one program, so a fault left here
            // would show up in the next one.
            EXPECT_EQ(program.pendingNumericError(), 0);
        }
    }
}

TEST_F(ProgramNumbers, TheFirstHeldFaultIsRaisedAndStartClearsIt) {
    // Held first, so the overflow that follows must not replace 11 with 6.
    program.holdNumericFault(11);
    program.toNumber(1e39L);
    EXPECT_EQ(program.pendingNumericError(), 11);
    program.startProgram();
    EXPECT_EQ(program.pendingNumericError(), 0);
    EXPECT_NO_THROW(program.checkNumericFault());
}

TEST(ProgramClock, ReadsWholeTicksAndWaitsForTheNext) {
    auto options = quietOptions();
    // 43200.03 s divided by a tick of about 0.0549 s is 786520.57, so the clock starts inside a
    // tick with some 24 ms of it left, and two readings in a row agree.
    options.startTimeOfDay = 12h + 30ms;  // tick 786520
    platform::MemoryFileSystem noFiles;
    SimulatedPc pc(options, noFiles);
    Console console(pc);
    auto& clock = console.clock;
    const double first = clock.read();
    EXPECT_EQ(first, 786520 * platform::kTickSeconds);
    EXPECT_EQ(clock.read(), first);
    clock.waitForNextTick();
    const double next = clock.read();
    EXPECT_EQ(next, 786521 * platform::kTickSeconds);
    EXPECT_NEAR(next - first, 0.0549254932, 1e-9);
    clock.waitForNextTick();
    clock.waitForNextTick();  // the clock has not been read since: no wait
    // Three waits but only two ticks passed, 786520 to 786522, as the last wait had no new reading
    // before it. The count is taken from the machine, not through the clock.
    EXPECT_EQ(pc.tickCount(), 786522u);
}

}  // namespace
