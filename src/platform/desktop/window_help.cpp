/*
 * Builds the window's title and help text and wraps lines for a fixed-width font. helpLines
 * returns unwrapped UTF-8 lines; wrapForHelpBox converts such lines to code page 437 before it
 * measures them, so one byte is one column.
 */
#include "platform/desktop/window_help.h"

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"
#include "platform/script/watching_note.h"

namespace platform::desktop {
namespace {

// A UTF-8 line in code page 437, "?" for what it lacks.
std::string cp437Line(std::string_view utf8) {
    std::string line;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto character = decodeUtf8(utf8, pos);
        if (!character) {
            // decodeUtf8 leaves pos alone on malformed bytes, so without this step the loop would
            // never end. Each byte skipped here shows as one "?".
            ++pos;
            line += '?';
            continue;
        }
        line += static_cast<char>(unicodeToCp437(*character).value_or('?'));
    }
    return line;
}

}  // namespace

std::vector<std::string> wrapForHelpBox(const std::vector<std::string>& lines, int columns) {
    // A width of at least 1 makes each pass remove something, which ends the loop below.
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> wrapped;
    for (const std::string& utf8 : lines) {
        std::string rest = cp437Line(utf8);
        // The body runs once even for an empty line, so blank lines survive.
        do {
            std::size_t cut = rest.size();
            if (cut > width) {
                // The search includes the position just past the width, so a word that exactly
                // fills the line stays whole: at width 5, "hello world" becomes "hello" and
                // "world". A word longer than the width is cut at it.
                const std::size_t space = rest.rfind(' ', width);
                cut = space == std::string::npos || space == 0 ? width : space;
            }
            wrapped.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
            // Drops the spaces at the break, which would otherwise indent the next line.
            const std::size_t next = rest.find_first_not_of(' ');
            rest.erase(0, next == std::string::npos ? rest.size() : next);
        } while (!rest.empty());
    }
    return wrapped;
}

bool finnishLocale(const host::Environment& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = environment(name);
        // An empty variable counts as unset. The first one with a value decides alone:
        // LC_ALL=en_US wins over LANG=fi_FI.
        if (value && !value->empty()) {
            return value->starts_with("fi");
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
        lines.push_back(subtitle.substr(start, end - start));
        start = end == std::string::npos ? subtitle.size() : end + 1;
    }
    if (!notice.empty()) {
        lines.push_back(notice);
    }
    if (watching) {
        lines.push_back(script::watchingKeys(false));
    }
    lines.emplace_back(
        "Window: F1 help, M meter, T English picture, Alt+Enter full screen, PrintScreen "
        "screenshot.");
    return lines;
}

}  // namespace platform::desktop
