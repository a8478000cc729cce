/*
 * Turns an error number and statement number into one line of text and reads such a line back,
 * both from the same two fixed pieces, so that the forms stay in step.
 */
#include "console/error_line.h"

#include <charconv>

namespace console {
namespace {

constexpr std::string_view kError = "Error ";
constexpr std::string_view kAt = " at pgm-ctr: ";

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "12x" stops short of the end and a value beyond int's range
    // sets the error, but "-5" passes.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string errorLineText(ErrorLine line) {
    return std::string(kError) + std::to_string(line.errorNumber) + std::string(kAt) +
           std::to_string(line.statementNumber);
}

std::optional<ErrorLine> parseErrorLine(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!text.starts_with(kError)) {
        return std::nullopt;
    }
    const auto at = text.find(kAt);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // In "Error at pgm-ctr: 5" the pieces share a space, so at is 5, the length wraps round, and
    // "at pgm-ctr: 5" is refused as a number.
    const auto number = wholeNumber(text.substr(kError.size(), at - kError.size()));
    const auto statement = wholeNumber(text.substr(at + kAt.size()));
    if (!number || !statement) {
        return std::nullopt;
    }
    return ErrorLine{*number, *statement};
}

}  // namespace console
