/*
 * Checks a replay script's length, then parses it, and puts the first obstacle into words; the
 * parsed script itself is not kept.
 */
#include "platform/web/watched_replay.h"

#include <variant>

#include "platform/script/key_script.h"

namespace platform::web {

std::string replayRefusal(std::string_view script) {
    // Exactly kLongestReplay bytes still pass; one more is refused before any parsing.
    if (script.size() > kLongestReplay) {
        return "it is longer than " + std::to_string(kLongestReplay / (1024 * 1024)) +
               " MiB, the most a replay on the page may be";
    }
    const auto parsed = script::parseKeyScript(script);
    if (const auto* error = std::get_if<script::ScriptError>(&parsed)) {
        return "line " + std::to_string(error->line) + ": " + error->message;
    }
    return {};
}

}  // namespace platform::web
