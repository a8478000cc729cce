/*
 * Turns paths into message text, converted to UTF-8 first and escaped after.
 */
#include "app/shown_path.h"

#include <system_error>

#include "platform/path_text.h"
#include "platform/quoted_text.h"

namespace app {

std::string shownPath(const std::filesystem::path& path) {
    return platform::escapedForMessage(platform::utf8FromPath(path));
}

std::string shownLinkTarget(const std::filesystem::path& path) {
    std::error_code error;
    // Reads the link itself without following it, so a target that doesn't exist is still shown.
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    return error ? std::string("?") : shownPath(target);
}

}  // namespace app
