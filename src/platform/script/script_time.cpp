#include "platform/script/script_time.h"

#include "platform/quoted_text.h"
#include "platform/script/key_script.h"

namespace platform::script {
namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t kLatestSecond = kLatestScriptTime.count();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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

}  // namespace

std::string moreThanAYear() {
    return "more than a year (" + std::to_string(kLatestSecond) + " s) after the start";
}

std::variant<nanoseconds, Failure> seconds(std::string_view text, std::string_view written) {
    const Failure bad{"bad time " + quotedForMessage(written) +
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
                   ? Failure{"time " + quotedForMessage(written) + " is " + moreThanAYear()}
                   : bad;
    }
    return nanoseconds(*wholeSeconds * kNanosecondsPerSecond + *fractionPart);
}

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
