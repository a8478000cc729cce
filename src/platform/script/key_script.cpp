#include "platform/script/key_script.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/cp437.h"
#include "platform/script/key_names.h"

namespace platform::script {
namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kLatestSecond = kLatestScriptTime.count();
constexpr std::size_t kLongestQuote = 60;  // characters of script text in a message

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
    return quotedForMessage(text);
}

// Whole digits as a number, or nothing; `tooLarge` is set when they stand for more than
// `limit`.
std::optional<std::int64_t> wholeNumber(std::string_view digits, std::int64_t limit,
                                        bool* tooLarge = nullptr) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        if (value <= limit) {
            value = value * 10 + (c - '0');  // limit * 10 + 9 stays far from overflow
        }
    }
    if (value > limit) {
        if (tooLarge != nullptr) {
            *tooLarge = true;
        }
        return std::nullopt;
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

struct Failure {
    std::string message;
};

std::string moreThanAYear() {
    return "more than a year (" + std::to_string(kLatestSecond) + " s) after the start";
}

// "SECONDS[.FRACTION]" (either part may be left out, not both), at most a year.
std::variant<nanoseconds, Failure> seconds(std::string_view text, std::string_view written) {
    const Failure bad{"bad time " + quoted(written) +
                      " (seconds since start, such as 2 or 0.5, or +SECONDS after the "
                      "previous line)"};
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) {
        return bad;
    }
    bool tooLarge = false;
    const auto wholeSeconds = whole.empty() ? std::optional<std::int64_t>(0)
                                            : wholeNumber(whole, kLatestSecond, &tooLarge);
    const auto fractionPart = fractionNanoseconds(fraction);
    if (!wholeSeconds || !fractionPart) {
        return tooLarge && fractionPart
                   ? Failure{"time " + quoted(written) + " is " + moreThanAYear()}
                   : bad;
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

// Whether the bytes are exactly one well-formed UTF-8 character.
bool oneCharacter(std::string_view text) {
    std::size_t pos = 0;
    return !text.empty() && decodeUtf8(text, pos) && pos == text.size();
}

// UTF-8 text as key codes, one per character; the first character that is wrong is named.
std::variant<std::string, Failure> keyCodes(std::string_view text) {
    std::string codes;
    codes.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto character = decodeUtf8(text, pos);
        if (!character) {
            return Failure{"not valid UTF-8 (byte " + std::to_string(start + 1) + ": " +
                           quoted(text.substr(start, 1)) + ")"};
        }
        if (*character == 0) {
            return Failure{"a NUL character is no key"};
        }
        if (*character < 0x80) {
            codes += static_cast<char>(*character);  // the same code in both
            continue;
        }
        const std::string_view utf8 = text.substr(start, pos - start);
        const auto code = utf8ToCp437(utf8);
        if (!code) {
            return Failure{quoted(utf8) + " is not in code page 437"};
        }
        codes += *code;
    }
    return codes;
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
            if (number == std::numeric_limits<int>::max()) {
                return ScriptError{number, "too many lines"};
            }
            ++number;
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (line.size() > kLongestScriptLine) {
                return ScriptError{number, "the line is " + std::to_string(line.size()) +
                                               " bytes long; a line has at most " +
                                               std::to_string(kLongestScriptLine) + " (1 MiB)"};
            }
            if (auto failure = parseLine(line, number)) {
                return ScriptError{number, std::move(failure->message)};
            }
        }
        return std::move(script_);
    }

  private:
    // What an action word does with the rest of its line (after the one blank that follows it).
    using Handler = std::optional<Failure> (Parser::*)(nanoseconds at, std::string_view argument,
                                                       int number);
    struct Action {
        std::string_view word;
        Handler handle;
    };
    static constexpr std::string_view kWords = "(key, type, screenshot or end)";

    std::optional<Failure> parseLine(std::string_view line, int number) {
        static constexpr Action kActions[] = {
            {"key", &Parser::key},
            {"type", &Parser::type},
            {"screenshot", &Parser::screenshot},
            {"end", &Parser::end},
        };
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            return std::nullopt;
        }
        line.remove_prefix(first);
        const auto [timeText, rest] = firstWord(line);
        const std::string_view afterTime =
            rest.substr(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (timeText == "clock") {
            return clock(afterTime);
        }
        auto at = eventTime(timeText);
        if (auto* failure = std::get_if<Failure>(&at)) {
            return std::move(*failure);
        }
        const auto [word, afterWord] = firstWord(afterTime);
        // The argument is everything after the one blank that follows the word.
        const std::string_view argument = afterWord.empty() ? afterWord : afterWord.substr(1);
        if (word.empty()) {
            return Failure{"nothing to do after the time " + std::string(kWords)};
        }
        for (const Action& action : kActions) {
            if (action.word == word) {
                return (this->*action.handle)(std::get<nanoseconds>(at), argument, number);
            }
        }
        return Failure{"unknown action " + quoted(word) + " " + std::string(kWords)};
    }

    // The text up to the first blank, and the rest from that blank on.
    static std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
        const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
        return {text.substr(0, end), text.substr(end)};
    }

    // The line's time, since the start: never before the previous line's, at most a year.
    std::variant<nanoseconds, Failure> eventTime(std::string_view timeText) {
        const bool relative = timeText.front() == '+';
        auto time = seconds(relative ? timeText.substr(1) : timeText, timeText);
        if (auto* failure = std::get_if<Failure>(&time)) {
            return std::move(*failure);
        }
        // Both parts are at most a year, so the sum can't overflow.
        const nanoseconds at =
            relative ? last_ + std::get<nanoseconds>(time) : std::get<nanoseconds>(time);
        if (at > kLatestScriptTime) {
            return Failure{"time " + quoted(timeText) + " comes to " +
                           std::to_string(at.count() / kNanosecondsPerSecond) + " s, " +
                           moreThanAYear()};
        }
        if (at < last_) {
            return Failure{"time " + quoted(timeText) + " goes back before the previous line's"};
        }
        last_ = at;
        sawEvent_ = true;
        return at;
    }

    std::optional<Failure> key(nanoseconds at, std::string_view argument, int number) {
        auto key = parseKey(argument);
        if (auto* failure = std::get_if<Failure>(&key)) {
            return std::move(*failure);
        }
        add(at, std::get<KeyEvent>(key), number);
        return std::nullopt;
    }

    std::optional<Failure> type(nanoseconds at, std::string_view argument, int number) {
        if (argument.empty()) {
            return Failure{"type needs text after one space"};
        }
        auto codes = keyCodes(argument);
        if (auto* failure = std::get_if<Failure>(&codes)) {
            return std::move(*failure);
        }
        TypedKeys typed;
        typed.keys.reserve(std::get<std::string>(codes).size());
        for (const char code : std::get<std::string>(codes)) {
            typed.keys.push_back(KeyEvent{static_cast<std::uint8_t>(code), 0});
        }
        add(at, std::move(typed), number);
        return std::nullopt;
    }

    std::optional<Failure> screenshot(nanoseconds at, std::string_view argument, int number) {
        const std::string_view path = trimmed(argument);
        if (path.empty()) {
            return Failure{"screenshot needs a file name"};
        }
        add(at, Screenshot{std::string(path)}, number);
        return std::nullopt;
    }

    std::optional<Failure> end(nanoseconds at, std::string_view argument, int number) {
        if (!trimmed(argument).empty()) {
            return Failure{"end takes nothing after it"};
        }
        add(at, EndOfRun{}, number);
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

std::string quotedForMessage(std::string_view text) {
    std::string result(1, '\'');
    std::size_t pos = 0;
    std::size_t shown = 0;
    while (pos < text.size()) {
        if (shown == kLongestQuote) {
            result += "'... (" + std::to_string(text.size()) + " bytes)";
            return result;
        }
        const std::size_t start = pos;
        const auto character = decodeUtf8(text, pos);
        if (character && *character >= 0x20 && *character != 0x7F &&
            !(*character >= 0x80 && *character < 0xA0)) {
            result.append(text.substr(start, pos - start));
        } else {
            pos = start + 1;
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned>(static_cast<std::uint8_t>(text[start])));
            result += escaped;
        }
        ++shown;
    }
    result += '\'';
    return result;
}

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
