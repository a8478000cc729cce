/*
 * Plays a key script through on a simulated PC and describes each lift the game came to. listLifts
 * prepares the record file and the machine, puts a KeyCounter between game and machine, and passes
 * the game's states to a LiftReader. The reader notes the play screen, opens a lift and its slice
 * at the attempt, fills in the result, and at the end has oneLiftScript turn the slices into
 * scripts. The remaining functions search or print the finished list.
 */
#include "replays/lift_list.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "console/console.h"
#include "game/flow.h"
#include "game/record_file.h"
#include "platform/cp437.h"
#include "platform/memory_file_system.h"
#include "platform/script/replay.h"
#include "platform/simulated_pc/simulated_pc.h"
#include "replays/one_lift.h"

namespace replays {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
namespace script = platform::script;

// A machine that passes every call on and counts the keys the game reads.
class KeyCounter : public platform::Machine {
  public:
    explicit KeyCounter(platform::Machine& machine) : machine_(machine) {}

    std::size_t taken() const { return taken_; }

    void attachDisplay(const platform::DisplayMemory& display) override {
        machine_.attachDisplay(display);
    }
    void present() override { machine_.present(); }
    std::optional<platform::KeyEvent> pollKey() override {
        auto key = machine_.pollKey();
        // Counts keys as they are handed over, even if the game has yet to act on them; keysRead
        // takes off those still waiting.
        taken_ += key ? 1 : 0;
        return key;
    }
    void consoleOperation() override { machine_.consoleOperation(); }
    std::uint32_t tickCount() override { return machine_.tickCount(); }
    void sleepUntilTickAfter(std::uint32_t tick) override { machine_.sleepUntilTickAfter(tick); }
    void waitForKey(std::optional<std::chrono::microseconds> limit) override {
        machine_.waitForKey(limit);
    }
    platform::FileSystem& files() override { return machine_.files(); }
    void writeTerminal(std::string_view cp437) override { machine_.writeTerminal(cp437); }
    std::optional<std::string> environment(std::string_view name) override {
        return machine_.environment(name);
    }
    bool reserveWorkingMemory(std::size_t bytes) override {
        return machine_.reserveWorkingMemory(bytes);
    }
    void finish(int exitStatus) override { machine_.finish(exitStatus); }

  private:
    platform::Machine& machine_;
    std::size_t taken_ = 0;
};

std::string utf8(std::string_view cp437) {
    std::string text;
    for (const char byte : cp437) {
        // Read as unsigned first: where char is signed, byte 0x84 (ä) would be negative, pass the
        // test below and go out as a lone byte, which is not valid UTF-8.
        const auto code = static_cast<std::uint8_t>(byte);
        text += code < 0x80 ? std::string(1, byte)
                            : platform::unicodeToUtf8(platform::cp437ToUnicode(code));
    }
    return text;
}

std::string kgText(float kg) {
    char text[32];
    // %g drops needless zeros: 110 gives "110" and 102.5 gives "102.5".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(kg));
    return text;
}

// The game's course as it runs: a lift and its slice for each attempt.
class LiftReader {
  public:
    LiftReader(const platform::simulated_pc::SimulatedPc& pc, const KeyCounter& keys,
               const platform::MemoryFileSystem& files)
        : pc_(pc), keys_(keys), files_(files) {}

    // Copies the game's variables at once, since they change as it goes on. The play screen's
    // values wait in members until an attempt uses them or the next play screen overwrites them.
    void enter(const game::Game& game, game::GameState next) {
        const game::GameVariables& v = game.variables;
        switch (next) {
            case game::GameState::PlayEntry:
                playScreenAt_ = pc_.elapsed();
                keysAtPlayScreen_ = keysRead(game);
                // The name and weight are those the play screen came up with, not those of the
                // lift, because the slice's script repeats the keys pressed on that screen. With
                // 100 kg on arrival and one "+" before the lift, the lift weighs 110 kg; a slice
                // that started from 110 would reach 120 with the same "+".
                name_ = v.playerName;
                weightKg_ = v.weightKg;
                break;
            case game::GameState::Attempt: {
                Lift lift;
                lift.number = static_cast<int>(lifts_.size()) + 1;
                lift.playScreenAt = playScreenAt_;
                lift.startedAt = pc_.elapsed();
                // Stands until WaitForSpace gives the real moment, or finish puts the end of the
                // run for a lift without a result.
                lift.resultAt = pc_.elapsed();
                lift.weightKg = v.weightKg;
                lift.name = utf8(v.playerName);
                lift.recordKg = v.recordKg;
                lift.recordHolder = utf8(v.recordHolder);
                const std::string* record = files_.find(game::kRecordFileName);
                lift.recordFile = record == nullptr ? std::string() : *record;
                lifts_.push_back(std::move(lift));
                LiftSlice slice;
                slice.from = playScreenAt_;
                slice.keysTaken = keysAtPlayScreen_;
                slice.recordFile = lifts_.back().recordFile;
                // Left in code page 437, unlike the lift's copy: oneLiftScript compares it byte
                // for byte with the slice's name, which is in that code page too.
                slice.recordHolder = v.recordHolder;
                slice.recordKg = v.recordKg;
                slice.name = name_;
                slice.weightKg = weightKg_;
                slice.keysAtLift = keysRead(game);
                slice.expectJ = v.expectJ == 1;
                slice.pacedFirstStep = v.tickPhase != 0;
                slices_.push_back(std::move(slice));
                break;
            }
            case game::GameState::Result:
                if (!lifts_.empty()) {
                    Lift& lift = lifts_.back();
                    lift.outcome = v.liftSucceeded == 1 ? Outcome::Won : Outcome::Lost;
                    // Relies on v.recordKg still being the old record here. Over a record of 100
                    // kg, 110 won is a new record and 100 won is not.
                    lift.newRecord = v.liftSucceeded == 1 && v.recordKg < v.weightKg;
                }
                break;
            case game::GameState::WaitForSpace:
                if (!lifts_.empty()) {
                    lifts_.back().resultAt = pc_.elapsed();
                }
                break;
            default:
                break;
        }
    }

    // The lifts once the run is over, each with its own script.
    LiftList finish(const script::KeyScript& script) {
        LiftList list;
        list.end = pc_.elapsed();
        for (std::size_t i = 0; i < lifts_.size(); ++i) {
            Lift& lift = lifts_[i];
            if (lift.outcome == Outcome::Unfinished) {
                lift.resultAt = list.end;
            }
            LiftSlice& slice = slices_[i];
            slice.script = &script;
            slice.to = lift.resultAt;
            // Built before the lift is moved into the list, after which its name can't be relied
            // on. The loop uses up the reader's lifts, so finish is good for one call.
            slice.heading = "lift " + std::to_string(lift.number) + ": " + kgText(lift.weightKg) +
                            " kg, " + lift.name + ", " + std::string(outcomeWord(lift.outcome)) +
                            (lift.newRecord ? ", a new record" : "");
            lift.script = oneLiftScript(slice);
            list.lifts.push_back(std::move(lift));
        }
        return list;
    }

  private:
    // The keys the game has read: those taken from the machine, less those still in the
    // keyboard buffer (typed ahead of the play screen, they are read on it).
    std::size_t keysRead(const game::Game& game) const {
        // With 7 keys taken and 2 still buffered, 5 have been read.
        return keys_.taken() - game.keyboard.typedAhead();
    }

    const platform::simulated_pc::SimulatedPc& pc_;
    const KeyCounter& keys_;
    const platform::MemoryFileSystem& files_;
    nanoseconds playScreenAt_{};
    std::size_t keysAtPlayScreen_ = 0;
    std::string name_;
    float weightKg_ = 0;
    std::vector<Lift> lifts_;
    std::vector<LiftSlice> slices_;
};

}  // namespace

std::variant<LiftList, script::ScriptError> listLifts(
    std::string_view text, const std::optional<std::string>& recordFile) {
    auto parsed = script::parseKeyScript(text);
    if (auto* error = std::get_if<script::ScriptError>(&parsed)) {
        return std::move(*error);
    }
    return listLifts(std::get<script::KeyScript>(parsed), recordFile);
}

LiftList listLifts(const script::KeyScript& keys, const std::optional<std::string>& recordFile) {
    platform::MemoryFileSystem files;
    // The script's own record goes before the caller's. With neither, no file is put at all, which
    // is not the same as an empty one.
    if (const auto& record = keys.recordFile ? keys.recordFile : recordFile) {
        files.put(game::kRecordFileName, *record);
    }
    platform::simulated_pc::SimulatedPc::Options options;
    // Noon when the script sets no time, as in watchReplay, which uses the times found here: both
    // runs must start alike.
    options.startTimeOfDay = keys.startTimeOfDay.value_or(12h);
    options.echoTerminal = false;
    // On the heap: a simulated PC holds a screen's memory, too much for a small stack (the
    // page's) beside the console's own.
    const auto pc = std::make_unique<platform::simulated_pc::SimulatedPc>(options, files);
    script::playScript(*pc, keys);
    // The game has to run on the counter, or no key would be counted; the reader takes the time
    // from the PC itself. Both hold references, so the PC and the files must outlive them.
    KeyCounter counter(*pc);
    LiftReader reader(*pc, counter, files);
    console::runProgram(counter, [&](console::Console& console) {
        game::runWatched(console, [&](const game::Game& game, game::GameState next) {
            reader.enter(game, next);
        });
    });
    return reader.finish(keys);
}

// Only a strictly heavier lift takes over, so of 110, 120 and 120 kg the second is returned. The
// pointer leads into the list and is good only while the list lives unchanged.
const Lift* heaviestWonLift(const LiftList& list) {
    const Lift* heaviest = nullptr;
    for (const Lift& lift : list.lifts) {
        if (lift.outcome == Outcome::Won &&
            (heaviest == nullptr || lift.weightKg > heaviest->weightKg)) {
            heaviest = &lift;
        }
    }
    return heaviest;
}

const Lift* lastRecordLift(const LiftList& list) {
    const Lift* last = nullptr;
    for (const Lift& lift : list.lifts) {
        if (lift.newRecord) {
            last = &lift;
        }
    }
    return last;
}

std::string_view outcomeWord(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Unfinished:
            break;
    }
    return "unfinished";
}

std::string liftTable(const LiftList& list) {
    if (list.lifts.empty()) {
        return "no lift\n";
    }
    std::string table;
    for (const Lift& lift : list.lifts) {
        char at[32];
        std::snprintf(at, sizeof at, "%.3f s",
                      std::chrono::duration<double>(lift.startedAt).count());
        // The record in brackets is the one the lift started from, so a line with a new record
        // shows the weight it beat.
        table += std::to_string(lift.number) + "  " + at + "  " + kgText(lift.weightKg) + " kg  " +
                 lift.name + "  " + std::string(outcomeWord(lift.outcome)) +
                 (lift.newRecord ? ", a new record" : "") + "  (record " + kgText(lift.recordKg) +
                 " kg, " + lift.recordHolder + ")\n";
    }
    return table;
}

}  // namespace replays
