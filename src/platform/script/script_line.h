#pragma once

// What the readers of a key script's line share: a failure in words for the script's writer,
// and text without the blanks around it.

#include <string>
#include <string_view>

namespace platform::script {

struct Failure {
    std::string message;
};

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace platform::script
