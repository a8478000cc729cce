#include "console/line_input.h"

#include "console/character_codes.h"
#include "platform/pc_keys.h"

namespace console {

namespace {

constexpr std::size_t kMaxLineLength = 255;

}  // namespace

LineEdit TypedLine::apply(platform::KeyEvent key) {
    LineEdit edit;
    if (key.code == kEnter) {
        edit.finished = true;
    } else if (key.code == kBackspace || (key.code == 0 && key.scan == platform::scan::kLeft)) {
        edit.erased = text_.empty() ? 0 : 1;
    } else if (key.code == kEscape) {
        edit.erased = text_.size();
    } else if (text_.size() < kMaxLineLength) {
        edit.added = key.code;
        text_.push_back(static_cast<char>(key.code));
    }
    text_.resize(text_.size() - edit.erased);
    return edit;
}

Text firstInputItem(const Text& line) {
    std::size_t start = line.find_first_not_of(" \t\n");
    if (start == Text::npos) {
        return {};
    }
    if (line[start] == '"') {
        ++start;
        const std::size_t end = line.find('"', start);
        return line.substr(start, end == Text::npos ? Text::npos : end - start);
    }
    const std::size_t end = line.find(',', start);
    return line.substr(start, end == Text::npos ? Text::npos : end - start);
}

}  // namespace console
