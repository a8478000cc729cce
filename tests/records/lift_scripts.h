#pragma once

// Key scripts posted in the table's tests, on Matti's default record (100 kg).

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace records_testing {

inline constexpr const char* kDefaultRecordLine = "record 100,\"Matti\",15707\n";

inline std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// "kjkj..." of `presses` keys.
inline std::string alternating(int presses) {
    std::string keys;
    for (int i = 0; i < presses; ++i) {
        keys += i % 2 == 0 ? 'k' : 'j';
    }
    return keys;
}

// A lift at `weight` kg (the play screen shows `from` kg before it) by `name`, its keys typed
// ahead, starting at `at` seconds; back on the play screen 6 s later.
inline std::string typedAheadLift(double at, int from, int weight, const std::string& name,
                                  int presses) {
    std::ostringstream text;
    text << at << " key v\n" << at + 0.2 << " type " << name << "\n" << at + 0.4 << " key enter\n";
    const int steps = (weight - from) / 10;
    if (steps != 0) {
        text << at + 0.6 << " type "
             << std::string(static_cast<std::size_t>(std::abs(steps)), steps > 0 ? '+' : '-')
             << "\n";
    }
    text << at + 1 << " key k\n"
         << at + 1.1 << " type " << alternating(presses) << "\n"
         << at + 6 << " key space\n";
    return text.str();
}

// The title left at 1 s, then `lifts`, then the end at `end` s.
inline std::string session(const std::string& lifts, double end,
                           const std::string& recordLine = kDefaultRecordLine) {
    std::ostringstream text;
    text << "clock 12:00:00\n" << recordLine << "1 key x\n" << lifts << end << " end\n";
    return text.str();
}

}  // namespace records_testing
