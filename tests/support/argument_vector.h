#pragma once

// The argv of a program: pointers into `words`, ended by a null pointer.

#include <string>
#include <vector>

namespace testing_support {

// `words` must outlive the result and stay unchanged while it is used.
inline std::vector<char*> argumentVector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace testing_support
