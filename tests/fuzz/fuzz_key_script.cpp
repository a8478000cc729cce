// The key-script parser: any bytes parse or are refused with a line and a message, the same
// whole or in pieces as a stream brings them; a script that parses replays on the simulated
// PC to the game's ordinary end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "game_on_memory.h"
#include "platform/screen_image.h"
#include "platform/script/key_script.h"
#include "platform/script/replay.h"

namespace {

using namespace std::chrono_literals;
namespace script = platform::script;

// Longer scripts are parsed but not replayed: a waiting screen takes a pass a second.
constexpr auto kLongestReplay = 600s;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The same bytes read as a stream brings them, in pieces of a size that the first byte gives:
// the same script, or the same refusal.
void expectSameInPieces(std::string_view text,
                        const std::variant<script::KeyScript, script::ScriptError>& whole) {
    const std::size_t piece = text.empty() ? 1 : 1 + static_cast<std::uint8_t>(text.front()) % 61;
    script::ScriptReader reader;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        if (reader.take(text.substr(at, piece))) {
            break;
        }
    }
    const auto streamed = reader.end();
    if (whole.index() != streamed.index()) {
        fail("a script read in pieces parses otherwise than whole");
    }
    if (const auto* error = std::get_if<script::ScriptError>(&whole)) {
        const auto& other = std::get<script::ScriptError>(streamed);
        if (other.line != error->line || other.message != error->message) {
            fail("a script read in pieces is refused otherwise than whole");
        }
        return;
    }
    const auto& a = std::get<script::KeyScript>(whole);
    const auto& b = std::get<script::KeyScript>(streamed);
    bool same = a.startTimeOfDay == b.startTimeOfDay && a.recordFile == b.recordFile &&
                a.events.size() == b.events.size();
    for (std::size_t i = 0; same && i < a.events.size(); ++i) {
        same = a.events[i].at == b.events[i].at && a.events[i].action == b.events[i].action &&
               a.events[i].line == b.events[i].line;
    }
    if (!same) {
        fail("a script read in pieces has other events than whole");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = script::parseKeyScript(text);
    expectSameInPieces(text, parsed);
    if (const auto* error = std::get_if<script::ScriptError>(&parsed)) {
        if (error->line < 1 || error->message.empty()) {
            fail("a refusal without its line or message");
        }
        return 0;
    }
    auto& keys = std::get<script::KeyScript>(parsed);
    for (std::size_t i = 1; i < keys.events.size(); ++i) {
        if (keys.events[i].at < keys.events[i - 1].at) {
            fail("events out of time order");
        }
    }
    if (!keys.events.empty() && keys.events.back().at > kLongestReplay) {
        return 0;
    }

    platform::MemoryFileSystem memory;
    memory.put("paino.enk", fuzz::validRecord());
    fuzz::MemoryPc pc(memory);
    // Played as every replay is; the picture is made, not written: a fuzzed name must not
    // become a file.
    script::playScript(pc, keys, [&pc](const script::ScriptEvent&) {
        if (pc.hasPicture() && pc.display() != nullptr) {
            (void)platform::renderScreen(*pc.display());
        }
    });
    const fuzz::Outcome outcome = fuzz::runGame(pc);
    if (outcome.status != 0 || outcome.kind == fuzz::Outcome::ErrorStop ||
        outcome.kind == fuzz::Outcome::TamperStop) {
        std::fprintf(stderr, "status %d; terminal: %s\n", outcome.status,
                     pc.terminalOutput().c_str());
        fail("a script that parses did not replay to the game's ordinary end");
    }
    return 0;
}
