/*
 * Reads a file in blocks of up to 4096 bytes until its end or the given bound, closing it on each
 * path after a successful open.
 */
#include "platform/file_contents.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

std::optional<std::string> readFileContents(FileSystem& files, std::string_view name,
                                            std::uint64_t longest) {
    const auto opened = files.openForReading(name);
    if (!opened.ok()) {
        return std::nullopt;
    }
    std::string bytes;
    std::array<std::uint8_t, 4096> buffer{};
    // With a bound of 0 nothing is read and the result is an empty string, not nullopt.
    while (bytes.size() < longest) {
        const std::uint64_t left = longest - bytes.size();
        // The bytes gathered so far are also the next offset, so short reads carry on correctly. A
        // bound of 5000 asks for 4096 and then 904.
        const auto got = files.read(opened.value, bytes.size(),
                                    std::span(buffer).first(static_cast<std::size_t>(
                                        std::min<std::uint64_t>(left, buffer.size()))));
        if (!got.ok()) {
            files.close(opened.value, false);
            return std::nullopt;
        }
        if (got.value == 0) {
            break;
        }
        bytes.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.value));
    }
    files.close(opened.value, false);
    return bytes;
}

}  // namespace platform
