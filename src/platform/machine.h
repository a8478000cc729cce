#pragma once

// What a machine provides to the console services: one small interface, implemented by each
// platform (the simulated PC, the desktop's window, the browser page) and by the machines that
// wrap one (the recorder, the replay watcher). Calls only go from the console down to here.
//
// The game's time passes only in two calls: sleepUntilTickAfter (the tick wait) and
// waitForKey (the key wait). A platform whose host runs an event loop of its own (a browser)
// may hand control back to that loop inside these two, and nowhere else. Every other call
// returns without waiting, but finish: a desktop may show the player a message box there and
// wait until it is closed, after the game has ended.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/display_memory.h"
#include "platform/file_system.h"
#include "platform/pc_timer.h"

namespace platform {

// One key press as the PC's keyboard service gives it: a character code, or code 0 and the
// scan code for an extended key.
struct KeyEvent {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The keys typed ahead that a keyboard buffer holds. A machine whose keys come from the
// player (a window, a page) loses keys typed beyond this many while they wait, as a PC whose
// buffer is full does; the console takes at most this many into its own buffer and leaves
// the rest waiting with the machine, so it loses none itself.
inline constexpr std::size_t kTypeAheadLimit = 4096;

// Thrown by a platform when the player closes the window (or a script ends): the program
// ends at once, in order.
struct CloseRequested {};

class Machine {
  public:
    virtual ~Machine() = default;

    // --- Display ---
    // The console's screen memory; the platform keeps the reference and shows it whenever it
    // gets the chance (key polls, waits), at most once per display refresh. Called once.
    virtual void attachDisplay(const DisplayMemory& display) = 0;
    // A good moment to show the screen memory: called at every key poll and after every mode
    // switch, never between the two clock readings of a paced step.
    virtual void present() = 0;

    // --- Keyboard ---
    // The next key event typed and not yet delivered, if any. Never waits.
    virtual std::optional<KeyEvent> pollKey() = 0;

    // --- Time ---
    // Every console operation calls this once: the simulated PC charges its cost in time.
    virtual void consoleOperation() = 0;
    // Ticks of the system timer since midnight, 0 .. kTicksPerDay - 1.
    virtual std::uint32_t tickCount() = 0;
    // Sleeps until the tick count differs from `tick` (at most about one tick). Blocks; may
    // yield to the host's event loop.
    virtual void sleepUntilTickAfter(std::uint32_t tick) = 0;
    // Sleeps until a key event is waiting or `limit` has passed; with no limit (nullopt) until
    // a key event, or at most until the next event of the window or the host. Blocks; may
    // yield to the host's event loop.
    virtual void waitForKey(std::optional<std::chrono::microseconds> limit) = 0;

    // --- Files ---
    // The files the program sees. Called afresh for each file request (the simulated PC runs
    // what fell due before the request here).
    virtual FileSystem& files() = 0;

    // --- Process ---
    // Text for the terminal the program was started from, in code page 437.
    virtual void writeTerminal(std::string_view cp437) = 0;
    // The value of an environment variable, when it is set.
    virtual std::optional<std::string> environment(std::string_view name) = 0;
    // Whether the program's working memory of `bytes` can be had.
    virtual bool reserveWorkingMemory(std::size_t bytes) = 0;
    // The program is ending with this status: close the window, restore the terminal.
    virtual void finish(int exitStatus) = 0;
};

}  // namespace platform
