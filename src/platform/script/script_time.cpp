/*
 * Reads the times of a key script through PlainDecimal into nanoseconds, and writes the clock line
 * back from them. A bad time since the start gives a message for the script's writer, a bad time
 * of day just an empty result. Both readers test their bounds before converting, so an oversized
 * number is refused before it becomes a nanosecond count.
 */
#include "platform/script/script_time.h"

#include "platform/plain_decimal.h"
#include "platform/quoted_text.h"
#include "platform/script/key_script.h"

namespace platform::script {
namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t kLatestSecond = kLatestScriptTime.count();

// Whole digits as a number at most `limit`, or nothing.
std::optional<std::int64_t> wholeNumber(std::string_view digits, std::int64_t limit) {
    // PlainDecimal also reads fractions, so a point is turned away first: hours and minutes must
    // be whole.
    const std::optional<PlainDecimal> value =
        digits.find('.') == std::string_view::npos ? PlainDecimal::read(digits) : std::nullopt;
    if (!value || value->wholeAbove(limit)) {
        return std::nullopt;
    }
    // Scaled by 0 digits, the value comes back as the plain number: "23" gives 23.
    return value->wholeNanoseconds(0);
}

constexpr int kSecondDigits = 9;  // a second is 10^9 nanoseconds

}  // namespace

std::string moreThanAYear() {
    return "more than a year (" + std::to_string(kLatestSecond) + " s) after the start";
}

std::variant<nanoseconds, Failure> seconds(std::string_view text, std::string_view written) {
    const std::optional<PlainDecimal> value = PlainDecimal::read(text);
    if (!value) {
        return Failure{"bad time " + quotedForMessage(written) +
                       " (seconds since start, such as 2 or 0.5, or +SECONDS after the "
                       "previous line)"};
    }
    if (value->wholeAbove(kLatestSecond)) {
        return Failure{"time " + quotedForMessage(written) + " is " + moreThanAYear()};
    }
    return nanoseconds(value->nearestNanoseconds(kSecondDigits));
}

std::optional<nanoseconds> timeOfDay(std::string_view text) {
    const std::size_t firstColon = text.find(':');
    const std::size_t secondColon = text.find(':', firstColon + 1);
    // Hours may have one or two digits, minutes exactly two. "7:05:09" has its colons at 1 and 4
    // and passes; "7:5:09" has them at 1 and 3 and fails.
    if (firstColon == std::string_view::npos || secondColon == std::string_view::npos ||
        secondColon != firstColon + 3 || firstColon == 0 || firstColon > 2) {
        return std::nullopt;
    }
    const auto hours = wholeNumber(text.substr(0, firstColon), 23);
    const auto minutes = wholeNumber(text.substr(firstColon + 1, 2), 59);
    // "SS" or "SS.F", F at least one digit.
    const std::string_view secondsText = text.substr(secondColon + 1);
    const std::size_t point = secondsText.find('.');
    // Without a point, npos + 1 wraps to 0, which is not the size, so "09" passes. "09." has its
    // point at 2 and a size of 3, and fails.
    const bool shaped = (point == std::string_view::npos ? secondsText.size() : point) == 2 &&
                        point + 1 != secondsText.size();
    const std::optional<PlainDecimal> secondsValue =
        shaped ? PlainDecimal::read(secondsText) : std::nullopt;
    if (!hours || !minutes || !secondsValue || secondsValue->wholeAbove(59)) {
        return std::nullopt;
    }
    return nanoseconds((*hours * 60 + *minutes) * 60 * kNanosecondsPerSecond +
                       secondsValue->nearestNanoseconds(kSecondDigits));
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
        // The added second keeps the leading zeros: 50,000,000 ns becomes "1050000000", then
        // "050000000" without its first digit, and "05" once the end zeros go.
        std::string digits = std::to_string(fraction + kNanosecondsPerSecond).substr(1);
        while (digits.back() == '0') {
            digits.pop_back();
        }
        line += "." + digits;
    }
    return line;
}

}  // namespace platform::script
