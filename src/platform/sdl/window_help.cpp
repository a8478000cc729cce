/*
 * Builds the window's texts from plain values: whether the locale is Finnish, the title, and the
 * lines of the help box. The functions share no state, and the environment comes in through a
 * lookup function.
 */
#include "platform/sdl/window_help.h"

#include <string_view>

#include "platform/script/watching_note.h"

namespace platform::sdl {

bool finnishLocale(const std::function<const char*(const char*)>& variable) {
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=fi_FI.UTF-8
    // gives false, while an empty LC_ALL is passed over.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).starts_with("fi");
        }
    }
    return false;
}

std::string windowTitle(bool finnish, const std::string& notice, const std::string& watching) {
    std::string title = finnish ? "VARSTAPUNTO" : "VARSTAPUNTO (F1: help)";
    if (!watching.empty()) {
        title += " - " + watching;
    }
    if (!notice.empty()) {
        title += " - " + notice;
    }
    return title;
}

std::vector<std::string> helpLines(const std::string& subtitle, const std::string& notice,
                                   bool watching) {
    std::vector<std::string> lines{"VARSTAPUNTO: help (F1 closes it)"};
    std::size_t start = 0;
    while (start < subtitle.size()) {
        const std::size_t end = subtitle.find('\n', start);
        // On the last line `end` is npos, so the count is huge and substr stops at the end of the
        // text. "a\n\nb" gives "a", "" and "b"; a newline at the very end adds no empty line.
        lines.push_back(subtitle.substr(start, end - start));
        start = end == std::string::npos ? subtitle.size() : end + 1;
    }
    if (!notice.empty()) {
        lines.push_back(notice);
    }
    if (watching) {
        lines.push_back(script::watchingKeys(false));
    }
    lines.emplace_back("Window: F1 help, Alt+Enter full screen, PrintScreen screenshot.");
    return lines;
}

}  // namespace platform::sdl
