// The key-script parser: any bytes parse or are refused with a line and a message; a script
// that parses replays on the simulated PC to the game's ordinary end.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed =
        script::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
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
