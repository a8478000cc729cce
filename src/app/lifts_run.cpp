/*
 * Lists the lifts of a key script as a table, or picks one of them as a script of its own. Both
 * ways go through one helper, which turns a script error into a "name:line: message" warning and
 * an empty result, so that its callers only have to test for that.
 */
#include "app/lifts_run.h"

#include <iostream>
#include <variant>

#include "app/replay_record.h"
#include "app/script_source.h"
#include "platform/messages.h"
#include "platform/quoted_text.h"
#include "replays/lift_list.h"

namespace app {
namespace {

// The lifts of `text`, or nothing after the script's error.
std::optional<replays::LiftList> liftsOf(const std::string& name, const std::string& text,
                                         const std::optional<std::string>& record) {
    auto listed = replays::listLifts(text, record);
    if (const auto* error = std::get_if<platform::script::ScriptError>(&listed)) {
        platform::warn(platform::escapedForMessage(name) + ":" + std::to_string(error->line) +
                       ": " + error->message);
        return std::nullopt;
    }
    return std::move(std::get<replays::LiftList>(listed));
}

}  // namespace

// options.liftsScript must be set, as it is read without a test; main comes here only when it is.
int runLifts(const Options& options) {
    const std::string& name = *options.liftsScript;
    const auto text = loadScriptText(name);
    if (!text) {
        return 2;
    }
    const auto lifts = liftsOf(name, *text, recordToWatchOn(options, watchingDirectory(options)));
    if (!lifts) {
        return 2;
    }
    std::cout << replays::liftTable(*lifts);
    return 0;
}

std::optional<std::string> oneLiftOf(const std::string& name, const std::string& text,
                                     const std::optional<std::string>& record, int number) {
    const auto lifts = liftsOf(name, text, record);
    if (!lifts) {
        return std::nullopt;
    }
    const auto count = static_cast<int>(lifts->lifts.size());
    // Only the upper end is tested: `number` must be at least 1, which the parsing of --lift sees
    // to. With two lifts, 3 is refused with "has 2 lifts; --lift 3 is not one of them"; an empty
    // list refuses every such number.
    if (number > count) {
        platform::warn(platform::escapedForMessage(name) + " has " +
                       (count == 0 ? std::string("no lift")
                                   : std::to_string(count) + (count == 1 ? " lift" : " lifts")) +
                       "; --lift " + std::to_string(number) + " is not one of them");
        return std::nullopt;
    }
    const replays::Lift& lift = lifts->lifts[static_cast<std::size_t>(number - 1)];
    if (!lift.script) {
        platform::warn(platform::escapedForMessage(name) + ": lift " + std::to_string(number) +
                       " can't be played alone: its record or name has no key script form, or "
                       "it started a step into its pacing, where no lift from the title starts");
        return std::nullopt;
    }
    return lift.script;
}

}  // namespace app
