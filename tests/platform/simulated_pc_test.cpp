/*
 * Checks the simulated machine, whose time moves by the cost of console operations and by sleeps
 * and waits, so moments can be compared to the nanosecond. Keys and actions are queued for chosen
 * moments, then calls on the machine carry time up to them and the tests read the elapsed time,
 * the tick count and what arrived. A request to close, or a wait with nothing left to come,
 * surfaces as CloseRequested. Further tests cover injected file failures, the terminal, the
 * options and the picture kept after the end.
 */
#include "platform/simulated_pc/simulated_pc.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "support/quiet_pc.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using platform::CloseRequested;
using platform::FileFailure;
using platform::FileRequest;
using platform::KeyEvent;
using platform::kTicksPerDay;
using platform::simulated_pc::Nanoseconds;
using platform::simulated_pc::SimulatedPc;

// The first nanosecond of the first tick after the start: one tick is 54925493.2198 ns.
constexpr Nanoseconds kFirstTick{54925494};

// Options for a quiet machine started at the given time of day. Tests that count time by
// operations pass their own cost, such as 1ms, so that each console operation moves the clock by a
// round step.
SimulatedPc::Options at(Nanoseconds timeOfDay,
                        Nanoseconds operationCost = platform::kSimulatedOperationCost) {
    return testing_support::quietOptions(timeOfDay, operationCost);
}

// The files of the machines that read and write none.
platform::MemoryFileSystem noFiles;

TEST(SimulatedPcClock, StartsOnTheWholeTickBeforeTheStartTime) {
    // 12:00:00 lies 0.98 ticks into tick 786520; 30 ms later is still that tick.
    for (const Nanoseconds start : {Nanoseconds(12h), Nanoseconds(12h + 30ms)}) {
        SCOPED_TRACE(start.count());
        SimulatedPc pc(at(start), noFiles);
        EXPECT_EQ(pc.tickCount(), 786520u);
        pc.sleepUntilTickAfter(786520);
        // Elapsed time is counted from the start of the tick, not from the start time asked for:
        // the 30 ms of the second case are dropped, and both cases need a whole tick to reach the
        // next.
        EXPECT_EQ(pc.elapsed(), kFirstTick);
        EXPECT_EQ(pc.tickCount(), 786521u);
    }
}

// One console operation costs the whole interval under test, so a single call lands exactly on the
// wanted nanosecond. The second boundary lies at 2 * 54925493.2198 = 109850986.4396 ns, hence one
// tick at 109850986 and two at 109850987.
TEST(SimulatedPcClock, ReadingsChangeExactlyAtTickBoundaries) {
    // 1193180 ticks take exactly 65536 s; a nanosecond less is one tick less.
    const struct {
        Nanoseconds cost;
        std::uint32_t ticks;
    } cases[] = {
        {54925493ns, 0},
        {54925494ns, 1},
        {109850986ns, 1},
        {109850987ns, 2},
        {65536s, 1193180},
        {65536s - 1ns, 1193179},
        {2 * 65536s, 2 * 1193180 - kTicksPerDay},  // past midnight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost.count());
        SimulatedPc pc(at(0s, c.cost), noFiles);
        EXPECT_EQ(pc.tickCount(), 0u);
        // A second reading gives the same count, as asking for the time takes none.
        EXPECT_EQ(pc.tickCount(), 0u);
        pc.consoleOperation();
        EXPECT_EQ(pc.elapsed(), c.cost);
        EXPECT_EQ(pc.tickCount(), c.ticks);
    }
}

TEST(SimulatedPcClock, CountRestartsAtMidnight) {
    SimulatedPc pc(at(23h + 59min + 59s + 900ms), noFiles);
    EXPECT_EQ(pc.tickCount(), kTicksPerDay - 2);
    pc.sleepUntilTickAfter(kTicksPerDay - 2);
    EXPECT_EQ(pc.tickCount(), kTicksPerDay - 1);
    pc.sleepUntilTickAfter(kTicksPerDay - 1);
    EXPECT_EQ(pc.tickCount(), 0u);
    // Boundaries are rounded up from the exact tick length, not added up from rounded ticks: two
    // ticks take 109850987 ns, one less than twice 54925494.
    EXPECT_EQ(pc.elapsed(), 2 * kFirstTick - 1ns);
    // The count restarts 2.1 ms before the day ends; a start in those is the last tick.
    EXPECT_EQ(SimulatedPc(at(24h - 1ms), noFiles).tickCount(), kTicksPerDay - 1);
    EXPECT_EQ(SimulatedPc(at(24h), noFiles).tickCount(), 0u);
}

TEST(SimulatedPcClock, SleepReturnsAtOnceWhenTheTickHasMovedOn) {
    SimulatedPc pc(at(0s), noFiles);
    // The count is 0, not 5, so there is nothing to wait for. The sleep lasts only while the count
    // still equals its argument, which lets a caller that is behind go on without losing another
    // tick.
    pc.sleepUntilTickAfter(5);
    EXPECT_EQ(pc.elapsed(), 0ns);
    pc.sleepUntilTickAfter(0);
    pc.sleepUntilTickAfter(1);
    EXPECT_EQ(pc.tickCount(), 2u);
    EXPECT_EQ(pc.elapsed(), 109850987ns);
}

// Keys are queued out of time order, and three share 10 ms to show that equal times keep the order
// of queueing. A key is not visible before its moment, and a wait that finds none ends at its
// timeout, here at 5 + 2 = 7 ms.
TEST(SimulatedPcKeys, ArriveInTimeOrderAndInQueueOrderAtEqualTimes) {
    SimulatedPc pc(at(0s), noFiles);
    pc.queueKey(10ms, KeyEvent{'a', 0});
    pc.queueKey(5ms, KeyEvent{'b', 0});
    pc.queueKey(10ms, KeyEvent{0, 75});
    pc.queueKey(10ms, KeyEvent{'c', 0});
    EXPECT_EQ(pc.pollKey(), std::nullopt);
    pc.waitForKey(1s);
    EXPECT_EQ(pc.elapsed(), 5ms);
    EXPECT_EQ(pc.pollKey(), (KeyEvent{'b', 0}));
    EXPECT_EQ(pc.pollKey(), std::nullopt);
    pc.waitForKey(2ms);
    EXPECT_EQ(pc.elapsed(), 7ms);
    pc.waitForKey(1s);
    pc.waitForKey(1s);  // a key is waiting: no time passes
    EXPECT_EQ(pc.elapsed(), 10ms);
    EXPECT_EQ(pc.pollKey(), (KeyEvent{'a', 0}));
    EXPECT_EQ(pc.pollKey(), (KeyEvent{0, 75}));
    EXPECT_EQ(pc.pollKey(), (KeyEvent{'c', 0}));
    EXPECT_EQ(pc.pollKey(), std::nullopt);
}

// Without a limit the wait returns at the earlier of the next key and the next action. In the
// third case it wakes at 60 s for the action, and the key due at 90 s is not yet there to be
// polled.
TEST(SimulatedPcKeys, AWaitWithNoLimitGoesStraightToWhatComesNext) {
    // Whichever comes first, a key or an action, however far off; with nothing ahead and no
    // idle end, at once.
    const struct {
        const char* what;
        std::optional<Nanoseconds> key, action;
        Nanoseconds woken;
    } cases[] = {
        {"a key", 300 * 24h, std::nullopt, 300 * 24h}, {"an action", std::nullopt, 40h, 40h},
        {"the action before the key", 90s, 60s, 60s},  {"the key before the action", 3ms, 5s, 3ms},
        {"nothing", std::nullopt, std::nullopt, 0s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedPc pc(at(0s), noFiles);
        // With the idle end on, the case with nothing ahead would throw CloseRequested instead of
        // returning.
        pc.setEndWhenIdle(false);
        bool acted = false;
        if (c.key) {
            pc.queueKey(*c.key, KeyEvent{'k', 0});
        }
        if (c.action) {
            pc.scheduleAction(*c.action, [&] { acted = true; });
        }
        pc.waitForKey(std::nullopt);
        EXPECT_EQ(pc.elapsed(), c.woken);
        EXPECT_EQ(acted, c.action && *c.action <= c.woken);
        EXPECT_EQ(pc.pollKey().has_value(), c.key && *c.key <= c.woken);
    }
}

TEST(SimulatedPcKeys, WaitingWithNothingAheadEndsTheRun) {
    SimulatedPc pc(at(0s), noFiles);
    pc.queueKey(0ms, KeyEvent{'q', 0});
    pc.waitForKey(5ms);
    EXPECT_EQ(pc.pollKey(), (KeyEvent{'q', 0}));
    // The first wait returned because a key was there; now none is queued and no action is
    // planned, so waiting could never end in anything and the run is closed.
    EXPECT_THROW(pc.waitForKey(5ms), CloseRequested);
    EXPECT_THROW(pc.pollKey(), CloseRequested);  // the window stays closed
    EXPECT_THROW(pc.sleepUntilTickAfter(0), CloseRequested);
    pc.consoleOperation();  // never throws
    // The 1 us is this one console operation: the waits and the sleep that threw passed no time.
    EXPECT_EQ(pc.elapsed(), 1us);
}

// With the idle end off, both waits run their full 5 ms although nothing is queued.
TEST(SimulatedPcKeys, WaitingWithoutTheIdleEndJustSleeps) {
    SimulatedPc pc(at(0s), noFiles);
    pc.setEndWhenIdle(false);
    pc.waitForKey(5ms);
    pc.waitForKey(5ms);
    EXPECT_EQ(pc.elapsed(), 10ms);
}

// Each console operation takes 1 ms, so the first reaches the action at 1 ms and the second both
// actions at 2 ms, which run in the order they were scheduled.
TEST(SimulatedPcActions, RunInTimeOrderAtTheFirstCallAtOrAfterTheirTime) {
    SimulatedPc pc(at(0s, 1ms), noFiles);
    std::vector<std::string> log;
    pc.scheduleAction(2ms, [&] { log.push_back("second"); });
    pc.scheduleAction(1ms, [&] { log.push_back("first"); });
    pc.scheduleAction(2ms, [&] { log.push_back("third"); });
    pc.scheduleAction(30ms, [&] { log.push_back("late " + std::to_string(pc.elapsed().count())); });
    pc.consoleOperation();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    pc.consoleOperation();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    pc.waitForKey(1s);  // wakes for the action
    EXPECT_EQ(pc.elapsed(), 30ms);
    // The action itself already sees the clock at its own moment, not at the end of the wait's one
    // second.
    EXPECT_EQ(log.back(), "late 30000000");
}

// The first action's exception is held back by the calls that must not throw and comes out of the
// next key poll. The second action, due at the same moment, no longer runs once the close is asked
// for.
TEST(SimulatedPcActions, CloseFromAnActionLeavesOnlyFromAKeyPollOrWait) {
    SimulatedPc pc(at(0s, 1ms), noFiles);
    bool laterRan = false;
    pc.scheduleAction(1ms, [] { throw CloseRequested{}; });
    pc.scheduleAction(1ms, [&] { laterRan = true; });
    EXPECT_NO_THROW(pc.consoleOperation());
    EXPECT_NO_THROW(pc.tickCount());
    EXPECT_NO_THROW(pc.present());
    EXPECT_THROW(pc.pollKey(), CloseRequested);
    EXPECT_FALSE(laterRan);
}

TEST(SimulatedPcFiles, FailNextFailsOnlyTheNextSuchRequest) {
    testing_support::ScratchDirectory directory;
    const auto files = platform::host::directoryFiles("");
    SimulatedPc pc(at(0s), *files);
    pc.failNext(FileRequest::OpenForReading, FileFailure::DriveNotReady);
    // Failures are kept by kind of request: this one stays pending through the two reads and the
    // opening below, until the first write takes it.
    pc.failNext(FileRequest::Write, FileFailure::DiskFull);
    EXPECT_EQ(pc.files().openForReading("f").failure, FileFailure::DriveNotReady);
    // The injected failure is used up, so this request reaches the real folder and fails because
    // the file does not exist yet.
    EXPECT_EQ(pc.files().openForReading("f").failure, FileFailure::FileNotFound);

    const auto out = pc.files().openForWriting("f");
    ASSERT_TRUE(out.ok());
    const std::vector<std::uint8_t> bytes{'1', '2'};
    const auto full = pc.files().write(out.value, bytes);
    EXPECT_EQ(full.value, 0u);
    EXPECT_EQ(full.failure, FileFailure::DiskFull);
    // The refused write stored nothing and left the file open, so the same bytes can be written
    // again through the same handle.
    EXPECT_EQ(pc.files().write(out.value, bytes).value, 2u);
    EXPECT_EQ(pc.files().close(out.value, true), FileFailure::None);
    EXPECT_EQ(testing_support::ScratchDirectory::read("f"), "12");

    pc.failNext(FileRequest::Close, FileFailure::WriteFault);
    const auto again = pc.files().openForWriting("F");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(pc.files().write(again.value, bytes).value, 2u);
    EXPECT_EQ(pc.files().close(again.value, true), FileFailure::WriteFault);
    EXPECT_EQ(testing_support::ScratchDirectory::read("f"), "12");  // the old file stays
    // The failed close leaves neither a file "F" nor any other leftover beside the old one.
    EXPECT_EQ(directory.names(), std::vector<std::string>{"f"});
}

TEST(SimulatedPcProcess, KeepsTheTerminalAndEndsItsLastLine) {
    for (const std::string text : {"Error 53", "Error 53\n", ""}) {
        SCOPED_TRACE(text);
        SimulatedPc pc(at(0s), noFiles);
        pc.writeTerminal(text);
        pc.finish(1);
        // The empty test comes first because back() on an empty string is undefined; finish adds a
        // newline only to text that lacks one, and none to no text.
        EXPECT_EQ(pc.terminalOutput(), text.empty() || text.back() == '\n' ? text : text + "\n");
        EXPECT_EQ(pc.finishedWith(), 1);
    }
}

// Variable names match by exact case, the memory limit is inclusive (99616 fits, 99617 does not),
// and default options set no limit. A picture needs both an attached display and graphics mode.
TEST(SimulatedPcProcess, EnvironmentMemoryAndPictureComeFromTheOptions) {
    auto options = at(0s);
    options.environment = {{"CGASNOWCHK", "Y"}};
    options.memoryBytes = 99616;
    SimulatedPc pc(options, noFiles);
    EXPECT_EQ(pc.environment("CGASNOWCHK"), "Y");
    EXPECT_EQ(pc.environment("cgasnowchk"), std::nullopt);
    EXPECT_TRUE(pc.reserveWorkingMemory(99616));
    EXPECT_FALSE(pc.reserveWorkingMemory(99617));
    EXPECT_TRUE(
        SimulatedPc(at(0s), noFiles).reserveWorkingMemory(std::numeric_limits<std::size_t>::max()));

    platform::DisplayMemory display;
    EXPECT_FALSE(pc.hasPicture());
    pc.attachDisplay(display);
    EXPECT_FALSE(pc.hasPicture());
    display.mode = platform::VideoMode::Graphics;
    EXPECT_TRUE(pc.hasPicture());
}

// The display is destroyed at the end of the inner block, after finish. What display() returns
// later must therefore not refer to the console's own memory.
TEST(SimulatedPcProcess, KeepsTheLastPictureWhenTheConsoleGoes) {
    SimulatedPc pc(at(0s), noFiles);
    {
        auto display = std::make_unique<platform::DisplayMemory>();
        display->mode = platform::VideoMode::Graphics;
        display->pixel(3, 4) = 12;
        pc.attachDisplay(*display);
        pc.finish(0);
    }
    ASSERT_NE(pc.display(), nullptr);
    EXPECT_EQ(pc.display()->pixel(3, 4), 12);
    EXPECT_TRUE(pc.hasPicture());
}

}  // namespace
