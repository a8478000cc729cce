#include "console/program.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/error_line.h"
#include "console/error_numbers.h"
#include "console/hardware_hints.h"
#include "console/run_time_error.h"

namespace console {

namespace {

// The working memory the program needs: 6226 paragraphs of 16 bytes.
constexpr std::size_t kWorkingMemoryBytes = 99616;

// The smallest magnitude that rounds to infinity as a float (FLT_MAX plus half its last step).
constexpr long double kFloatOverflow = 0x1.ffffffp+127L;

enum class Hint { NotGiven, Yes, No };

// A hardware hint: its value means yes from a first T or Y, no from F or N (either case).
Hint readHint(platform::Machine& machine, std::string_view name) {
    const std::optional<std::string> value = machine.environment(name);
    if (!value || value->empty()) {
        return Hint::NotGiven;
    }
    switch ((*value)[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return Hint::Yes;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return Hint::No;
        default:
            return Hint::NotGiven;
    }
}

}  // namespace

Program::Program(platform::Machine& machine, TextScreen& screen, Clock& clock, Files& files)
    : machine_(machine), screen_(screen), clock_(clock), files_(files) {}

void Program::load() {
    machine_.consoleOperation();
    if (!machine_.reserveWorkingMemory(kWorkingMemoryBytes)) {
        machine_.writeTerminal("Program too big");
        throw ProgramExit{1};
    }
    if (readHint(machine_, kNoGraphicsHint) != Hint::NotGiven) {
        screen_.setGraphicsAvailable(false);
    }
}

void Program::startProgram() {
    machine_.consoleOperation();
    statement_ = 0;
    pendingNumericError_ = 0;
    clock_.start();
}

void Program::endProgram() {
    machine_.consoleOperation();
    finishInOrder(0);
}

void Program::stopProgram(int exitStatus) {
    machine_.consoleOperation();
    finishInOrder(exitStatus);
}

void Program::finishInOrder(int exitStatus) {
    files_.closeAllFiles();
    screen_.restoreStartupMode();
    throw ProgramExit{exitStatus};
}

void Program::errorReport(int errorNumber, int statementNumber) {
    machine_.consoleOperation();
    const Text line = errorLineText({errorNumber, statementNumber});
    // The report goes out even when a step before it fails; the run has failed already.
    try {
        files_.abandonAllFiles();
    } catch (const RunTimeError&) {
    }
    try {
        screen_.restoreStartupMode();
        screen_.endLine();
        screen_.setColour(LightGrey);
        screen_.printText(line);
    } catch (const RunTimeError&) {
        machine_.writeTerminal("\n" + line);
    }
    throw ProgramExit{1};
}

float Program::toNumber(long double value) {
    if (std::isnan(value)) {
        holdNumericFault(IllegalFunctionCall);
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (std::fabs(value) >= kFloatOverflow) {
        holdNumericFault(Overflow);
        const float infinity = std::numeric_limits<float>::infinity();
        return std::signbit(value) ? -infinity : infinity;
    }
    return static_cast<float>(value);
}

void Program::holdNumericFault(int errorNumber) {
    if (pendingNumericError_ == 0) {
        pendingNumericError_ = errorNumber;  // the first fault is the one reported
    }
}

void Program::checkNumericFault() {
    if (pendingNumericError_ != 0) {
        const int errorNumber = pendingNumericError_;
        pendingNumericError_ = 0;
        throw RunTimeError{errorNumber};
    }
}

}  // namespace console
