/*
 * Builds temporary file names from a process and a file number, and recovers the process from such
 * a name, with both directions sharing one prefix and suffix.
 */
#include "platform/temporary_names.h"

namespace platform {
namespace {

constexpr std::string_view kTemporaryPrefix = ".varstapunto-";
constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace

std::string temporaryName(long process, unsigned number) {
    // The remainder keeps the file number within the nine digits that temporaryOwner accepts:
    // 1000000007 becomes 7.
    return std::string(kTemporaryPrefix) + std::to_string(process) + "-" +
           std::to_string(number % 1'000'000'000) + std::string(kTemporarySuffix);
}

std::optional<long> temporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const auto dash = name.find('-');
    const auto digitsOnly = [](std::string_view digits) {
        // Nine digits at most fit even a 32-bit long, so std::stol below cannot throw for range.
        return !digits.empty() && digits.size() <= 9 &&
               digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digitsOnly(name.substr(0, dash)) ||
        !digitsOnly(name.substr(dash + 1))) {
        return std::nullopt;
    }
    const long process = std::stol(std::string(name.substr(0, dash)));
    return process > 0 ? std::optional<long>(process) : std::nullopt;
}

}  // namespace platform
