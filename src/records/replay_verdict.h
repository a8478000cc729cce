#pragma once

// A posted key script judged: first read as text (a malformed script, one without a record
// line), then replayed on the simulated PC on the record its record line names. The entry is
// the heaviest lift the replay won, with the name on the play screen at that lift; nothing
// the script says outside its keys counts.

#include <string>
#include <string_view>
#include <variant>

#include "records/verdict.h"

namespace records {

struct ScriptFacts {
    std::string startRecord;  // the record line's record, UTF-8: 100,"Matti",15707
};

// What can be told of the script without playing it: its record, or a 400 naming the line at
// fault.
std::variant<ScriptFacts, Refusal> readScript(std::string_view text);

// The replay's verdict: the lift that enters the table, or a 400 or 422 saying why none does.
Verdict replayVerdict(std::string_view text);

}  // namespace records
