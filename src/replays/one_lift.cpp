#include "replays/one_lift.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <variant>
#include <vector>

#include "platform/cp437.h"
#include "platform/script/key_names.h"

namespace replays {
namespace {

using std::chrono::nanoseconds;
namespace script = platform::script;

constexpr nanoseconds kPreambleGap = std::chrono::milliseconds(100);
constexpr int kKgPerPress = 10;
constexpr float kLightest = 50;
constexpr float kHeaviest = 2000;

// Code page 437 text as a type line writes it: below 128 the code is the character.
std::optional<std::string> typedText(std::string_view cp437) {
    std::string text;
    for (const char byte : cp437) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code == 0 || byte == '\r' || byte == '\n') {
            return std::nullopt;
        }
        text += code < 0x80 ? std::string(1, byte)
                            : platform::unicodeToUtf8(platform::cp437ToUnicode(code));
    }
    return text;
}

// Lines written with the first time whole and each later one after the line before, which
// keeps a lift's script short.
class Lines {
  public:
    explicit Lines(std::string& text) : text_(text) {}

    void add(nanoseconds at, std::string_view action) {
        text_ += started_ ? "+" + scriptSeconds(at - last_) : scriptSeconds(at);
        text_ += ' ';
        text_ += action;
        text_ += '\n';
        started_ = true;
        last_ = at;
    }

  private:
    std::string& text_;
    nanoseconds last_{};
    bool started_ = false;
};

// The action of a key line, or nothing for a key no script can spell.
std::optional<std::string> keyAction(platform::KeyEvent key) {
    const auto spelling = script::keySpelling(key);
    return spelling ? std::optional("key " + *spelling) : std::nullopt;
}

// The action of an event's keys: a type line when each is a character, else nothing.
std::optional<std::string> typeAction(const std::vector<platform::KeyEvent>& keys) {
    std::string codes;
    for (const platform::KeyEvent& key : keys) {
        if (key.code == 0) {
            return std::nullopt;
        }
        codes += static_cast<char>(key.code);
    }
    auto text = typedText(codes);
    return text && !text->empty() ? std::optional("type " + *text) : std::nullopt;
}

// The keys that bring a fresh game from its title to the slice's play screen.
std::optional<std::vector<std::string>> preamble(const LiftSlice& slice) {
    std::vector<std::string> actions{"key x"};  // the title drops the key that leaves it
    if (slice.name != slice.recordHolder) {
        actions.emplace_back("key v");
        if (!slice.name.empty()) {
            const auto name = typedText(slice.name);
            if (!name) {
                return std::nullopt;
            }
            actions.push_back("type " + *name);
        }
        actions.emplace_back("key enter");
    }
    // The weight starts at the record's and moves by 10 kg a press, held at its bounds.
    const float difference = slice.weightKg - slice.recordKg;
    const bool atBound = slice.weightKg <= kLightest || slice.weightKg >= kHeaviest;
    const float steps = std::abs(difference) / kKgPerPress;
    const auto presses = atBound ? static_cast<long>(std::ceil(steps)) + 1 : std::lround(steps);
    if (presses > 0) {
        actions.push_back(
            "type " + std::string(static_cast<std::size_t>(presses), difference > 0 ? '+' : '-'));
    }
    return actions;
}

}  // namespace

std::string scriptSeconds(nanoseconds at) {
    const std::int64_t whole = at.count() / 1'000'000'000;
    std::int64_t fraction = at.count() % 1'000'000'000;
    if (fraction == 0) {
        return std::to_string(whole);
    }
    int digits = 9;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%" PRId64 ".%0*" PRId64, whole, digits, fraction);
    return text;
}

std::optional<std::string> oneLiftScript(const LiftSlice& slice) {
    const script::KeyScript& original = *slice.script;
    const auto record = script::recordLine(slice.recordFile);
    const auto before = preamble(slice);
    if (!record || !before || slice.pacedFirstStep) {
        return std::nullopt;
    }
    std::string text = "# " + slice.heading + "\n";
    if (original.startTimeOfDay) {
        text += script::clockLine(*original.startTimeOfDay) + "\n";
    }
    text += *record + "\n";
    Lines lines(text);

    // The preamble ends before the play screen's own moment, whatever comes at it.
    const nanoseconds gap =
        std::min(kPreambleGap, slice.from / static_cast<std::int64_t>(before->size() + 1));
    nanoseconds at = slice.from - gap * static_cast<std::int64_t>(before->size());
    for (const std::string& action : *before) {
        lines.add(at, action);
        at += gap;
    }

    // The keys typed before the play screen came up and not yet read then are read on it: they
    // come at its moment. Then the script's own keys up to the result, the lift's pushes
    // turned round when they have to be.
    const auto asCounted = [&](std::size_t index, platform::KeyEvent key) {
        if (slice.expectJ && index >= slice.keysAtLift && (key.code == 'j' || key.code == 'k')) {
            key.code = key.code == 'j' ? 'k' : 'j';
        }
        return key;
    };
    std::size_t keyIndex = 0;
    for (const script::ScriptEvent& event : original.events) {
        if (event.at > slice.to) {
            break;
        }
        std::vector<platform::KeyEvent> keys;
        if (const auto* key = std::get_if<platform::KeyEvent>(&event.action)) {
            keys.push_back(*key);
        } else if (const auto* typed = std::get_if<script::TypedKeys>(&event.action)) {
            keys = typed->keys;
        }
        const std::size_t first = keyIndex;
        keyIndex += keys.size();
        if (keys.empty()) {
            continue;  // screenshots and the end are not the lift's
        }
        for (std::size_t i = first; i < keyIndex; ++i) {
            keys[i - first] = asCounted(i, keys[i - first]);
        }
        // An event whose keys the turn splits is written a key a line.
        const bool split = slice.expectJ && first < slice.keysAtLift && slice.keysAtLift < keyIndex;
        if (event.at > slice.from && !split) {
            const auto action =
                keys.size() == 1 && std::holds_alternative<platform::KeyEvent>(event.action)
                    ? keyAction(keys.front())
                    : typeAction(keys);
            if (!action) {
                return std::nullopt;
            }
            lines.add(event.at, *action);
            continue;
        }
        for (std::size_t i = std::max(first, event.at > slice.from ? first : slice.keysTaken);
             i < keyIndex; ++i) {
            const auto action = keyAction(keys[i - first]);
            if (!action) {
                return std::nullopt;
            }
            lines.add(std::max(event.at, slice.from), *action);
        }
    }
    lines.add(slice.to + kResultStays, "end");
    return text;
}

}  // namespace replays
