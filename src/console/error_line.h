#pragma once

// The error line an error stop prints: "Error N at pgm-ctr: S", the error number and the
// number of the statement that failed.

#include <optional>
#include <string>
#include <string_view>

namespace console {

struct ErrorLine {
    int errorNumber = 0;
    int statementNumber = 0;
};

std::string errorLineText(ErrorLine line);

// The numbers of a line of that form (blanks around it allowed); nullopt for any other line.
std::optional<ErrorLine> parseErrorLine(std::string_view text);

}  // namespace console
