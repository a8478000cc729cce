#pragma once

// A posted script replayed in a child process of its own: the game code runs apart from the
// server, so a replay that crashes, hangs or spins takes only its own process down. The child
// is this same program started as "replay-worker", with a limit on its processor time
// (RLIMIT_CPU) and a deadline on the wall clock past which it is killed.

#include <chrono>
#include <string>
#include <variant>

#include "records/verdict.h"

namespace records {

struct ReplayLimits {
    std::chrono::seconds cpu{20};   // processor time of one replay
    std::chrono::seconds wall{60};  // the same on the wall clock: a child that waits is killed
};

// The verdict on `script`, replayed by `program replay-worker`.
Verdict replayInChild(const std::string& program, const std::string& script,
                      const ReplayLimits& limits);

// The SVG graph of the lift that `script` enters in the table, drawn by `program
// graph-worker`; a 404 Refusal when it wins no lift.
std::variant<std::string, Refusal> graphInChild(const std::string& program,
                                                const std::string& script,
                                                const ReplayLimits& limits);

// The graph worker's own part: the script on standard input, the SVG on standard output
// (nothing when it wins no lift).
int runGraphWorker();

// The replay worker's own part: the script on standard input, its verdict on standard output
// as one line of JSON. Returns the exit status.
int runReplayWorker();

}  // namespace records
