#include "platform/script/key_script.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/script/key_names.h"

namespace platform::script {
namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// Times beyond this (about 31 years) are surely a mistake, and keep the sums far from overflow.
constexpr std::int64_t kLatestSecond = 999'999'999;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result.append(text);
    result += '\'';
    return result;
}

// Whole digits as a number no larger than `limit`, or nothing.
std::optional<std::int64_t> wholeNumber(std::string_view digits, std::int64_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

// Digits after a decimal point as nanoseconds; digits beyond the ninth are dropped.
std::optional<std::int64_t> fractionNanoseconds(std::string_view digits) {
    std::int64_t value = 0;
    std::int64_t scale = kNanosecondsPerSecond;
    for (const char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        scale /= 10;
        value += (c - '0') * scale;
    }
    return value;
}

// "SECONDS[.FRACTION]" (either part may be left out, not both).
std::optional<nanoseconds> seconds(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    const auto wholeSeconds =
        whole.empty() ? std::optional<std::int64_t>(0) : wholeNumber(whole, kLatestSecond);
    const auto fractionPart = fractionNanoseconds(fraction);
    if (!wholeSeconds || !fractionPart) {
        return std::nullopt;
    }
    return nanoseconds(*wholeSeconds * kNanosecondsPerSecond + *fractionPart);
}

// "HH:MM:SS[.FRACTION]" as time since midnight.
std::optional<nanoseconds> timeOfDay(std::string_view text) {
    const std::size_t firstColon = text.find(':');
    const std::size_t secondColon = text.find(':', firstColon + 1);
    if (firstColon == std::string_view::npos || secondColon == std::string_view::npos ||
        secondColon != firstColon + 3) {
        return std::nullopt;
    }
    const auto hours = wholeNumber(text.substr(0, firstColon), 23);
    const auto minutes = wholeNumber(text.substr(firstColon + 1, 2), 59);
    const std::string_view rest = text.substr(secondColon + 1);
    const std::size_t point = rest.find('.');
    const std::string_view secondsText = rest.substr(0, point);
    const auto wholeSeconds = secondsText.size() == 2 ? wholeNumber(secondsText, 59) : std::nullopt;
    const auto fraction =
        point == std::string_view::npos
            ? std::optional<std::int64_t>(0)
            : (point + 1 < rest.size() ? fractionNanoseconds(rest.substr(point + 1))
                                       : std::nullopt);
    if (firstColon == 0 || firstColon > 2 || !hours || !minutes || !wholeSeconds || !fraction) {
        return std::nullopt;
    }
    return nanoseconds(((*hours * 60 + *minutes) * 60 + *wholeSeconds) * kNanosecondsPerSecond +
                       *fraction);
}

// The length of the UTF-8 sequence a byte starts, or 0 when it can't start one.
std::size_t sequenceLength(char first) {
    const auto byte = static_cast<std::uint8_t>(first);
    if (byte < 0x80) {
        return 1;
    }
    if (byte >= 0xC2 && byte < 0xE0) {
        return 2;
    }
    if (byte >= 0xE0 && byte < 0xF0) {
        return 3;
    }
    if (byte >= 0xF0 && byte < 0xF5) {
        return 4;
    }
    return 0;
}

struct Failure {
    std::string message;
};

// Whether the bytes are exactly one well-formed UTF-8 character.
bool oneCharacter(std::string_view text) {
    if (text.empty() || sequenceLength(text.front()) != text.size()) {
        return false;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    for (std::size_t i = 1; i < text.size(); ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return false;
        }
    }
    if (text.size() < 3) {
        return true;
    }
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    return !((byte(0) == 0xE0 && byte(1) < 0xA0) || (byte(0) == 0xED && byte(1) >= 0xA0) ||
             (byte(0) == 0xF0 && byte(1) < 0x90) || (byte(0) == 0xF4 && byte(1) >= 0x90));
}

// UTF-8 text as key codes, one per character.
std::variant<std::string, Failure> keyCodes(std::string_view text) {
    if (auto codes = utf8ToCp437(text)) {
        if (codes->find('\0') != std::string::npos) {
            return Failure{"a NUL character is no key"};
        }
        return std::move(*codes);
    }
    // Name the first character that is wrong.
    while (!text.empty()) {
        const std::string_view first = text.substr(0, sequenceLength(text.front()));
        if (!oneCharacter(first)) {
            break;
        }
        if (!utf8ToCp437(first)) {
            return Failure{quoted(first) + " is not in code page 437"};
        }
        text.remove_prefix(first.size());
    }
    return Failure{"not valid UTF-8"};
}

std::variant<KeyEvent, Failure> parseKey(std::string_view text) {
    // A lone character is itself (even a space); otherwise blanks around a name don't count.
    if (!oneCharacter(text)) {
        text = trimmed(text);
    }
    if (text.empty()) {
        return Failure{"key needs a key after one space"};
    }
    if (const auto named = namedKey(text)) {
        return *named;
    }
    auto codes = keyCodes(text);
    if (auto* failure = std::get_if<Failure>(&codes)) {
        return std::move(*failure);
    }
    if (const std::string& code = std::get<std::string>(codes); code.size() == 1) {
        return KeyEvent{static_cast<std::uint8_t>(code[0]), 0};
    }
    return Failure{"unknown key " + quoted(text) +
                   " (one character, or space enter esc backspace tab left right up down home "
                   "end pgup pgdn ins del f1..f12 alt+LETTER ctrl+LETTER)"};
}

class Parser {
  public:
    std::variant<KeyScript, ScriptError> parse(std::string_view text) {
        int number = 0;
        while (!text.empty()) {
            ++number;
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (auto failure = parseLine(line, number)) {
                return ScriptError{number, std::move(failure->message)};
            }
        }
        return std::move(script_);
    }

  private:
    std::optional<Failure> parseLine(std::string_view line, int number) {
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') {
            return std::nullopt;
        }
        while (isBlank(line.front())) {
            line.remove_prefix(1);
        }
        const std::size_t timeEnd = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view timeText = line.substr(0, timeEnd);
        line.remove_prefix(timeEnd);
        while (!line.empty() && isBlank(line.front())) {
            line.remove_prefix(1);
        }
        if (timeText == "clock") {
            return clock(line);
        }
        const bool relative = timeText.front() == '+';
        const auto time = seconds(relative ? timeText.substr(1) : timeText);
        if (!time) {
            return Failure{"bad time " + quoted(timeText) +
                           " (seconds since start, such as 2 or 0.5, or +SECONDS after the "
                           "previous line)"};
        }
        const nanoseconds at = relative ? last_ + *time : *time;
        if (at < last_) {
            return Failure{"time " + quoted(timeText) + " goes back before the previous line's"};
        }
        last_ = at;
        sawEvent_ = true;

        const std::size_t wordEnd = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view word = line.substr(0, wordEnd);
        // The argument is everything after the one blank that follows the word.
        const std::string_view argument =
            wordEnd < line.size() ? line.substr(wordEnd + 1) : std::string_view{};
        if (word == "key") {
            auto key = parseKey(argument);
            if (auto* failure = std::get_if<Failure>(&key)) {
                return std::move(*failure);
            }
            add(at, std::get<KeyEvent>(key), number);
        } else if (word == "type") {
            if (argument.empty()) {
                return Failure{"type needs text after one space"};
            }
            auto codes = keyCodes(argument);
            if (auto* failure = std::get_if<Failure>(&codes)) {
                return std::move(*failure);
            }
            for (const char code : std::get<std::string>(codes)) {
                add(at, KeyEvent{static_cast<std::uint8_t>(code), 0}, number);
            }
        } else if (word == "screenshot") {
            const std::string_view path = trimmed(argument);
            if (path.empty()) {
                return Failure{"screenshot needs a file name"};
            }
            add(at, Screenshot{std::string(path)}, number);
        } else if (word == "end") {
            if (!trimmed(argument).empty()) {
                return Failure{"end takes nothing after it"};
            }
            add(at, EndOfRun{}, number);
        } else if (word.empty()) {
            return Failure{"nothing to do after the time (key, type, screenshot or end)"};
        } else {
            return Failure{"unknown action " + quoted(word) + " (key, type, screenshot or end)"};
        }
        return std::nullopt;
    }

    std::optional<Failure> clock(std::string_view argument) {
        if (sawEvent_ || script_.startTimeOfDay) {
            return Failure{"the clock line must come first"};
        }
        const auto time = timeOfDay(trimmed(argument));
        if (!time) {
            return Failure{"bad time of day " + quoted(trimmed(argument)) +
                           " (HH:MM:SS or HH:MM:SS.FRACTION, such as 23:59:58.5)"};
        }
        script_.startTimeOfDay = *time;
        return std::nullopt;
    }

    void add(nanoseconds at, ScriptAction action, int number) {
        script_.events.push_back({at, std::move(action), number});
    }

    KeyScript script_;
    nanoseconds last_{0};
    bool sawEvent_ = false;
};

}  // namespace

std::variant<KeyScript, ScriptError> parseKeyScript(std::string_view text) {
    return Parser{}.parse(text);
}

std::string clockLine(nanoseconds timeOfDay) {
    const std::int64_t total = timeOfDay.count();
    const std::int64_t secondsOfDay = total / kNanosecondsPerSecond;
    std::int64_t fraction = total % kNanosecondsPerSecond;
    const auto twoDigits = [](std::int64_t value) {
        return std::string{static_cast<char>('0' + value / 10),
                           static_cast<char>('0' + value % 10)};
    };
    std::string line = "clock " + twoDigits(secondsOfDay / 3600) + ":" +
                       twoDigits(secondsOfDay / 60 % 60) + ":" + twoDigits(secondsOfDay % 60);
    if (fraction != 0) {
        std::string digits = std::to_string(fraction + kNanosecondsPerSecond).substr(1);
        while (digits.back() == '0') {
            digits.pop_back();
        }
        line += "." + digits;
    }
    return line;
}

}  // namespace platform::script
