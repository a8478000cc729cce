/*
 * Writes a session's keys, screenshots and end as a script, timed by a simulated clock instead of
 * the real one. now_ counts from the start and moves only through consoleOperation, tickWait and
 * keyWait, so these have to be called in the order the program does those things. keyTaken,
 * screenshot and closed stamp their line with now_ and leave it unchanged.
 */
#include "platform/sdl/key_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t kNanosecondsPerDay = 86'400'000'000'000;
constexpr std::int64_t kTickNumerator = 19'663;  // ticks per nanosecond, as a fraction
constexpr std::int64_t kTickDenominator = 1'080'000'000'000;
// What a console operation costs on the simulated PC when the replay sets nothing else.
constexpr nanoseconds kOperationCost = std::chrono::microseconds(1);

// The product stays within 64 bits for any time of day: a whole day gives about 1.7e18. One second
// is 18.2 ticks, a day exactly 1,573,040.
std::int64_t tickOf(std::int64_t dayNs) {
    return dayNs * kTickNumerator / kTickDenominator;
}
// The first nanosecond that tickOf counts to `tick`, hence the rounding up: tick 1 starts at
// 54,925,495.
std::int64_t tickStart(std::int64_t tick) {
    return (tick * kTickDenominator + kTickNumerator - 1) / kTickNumerator;
}

std::string timeText(nanoseconds t) {
    // Cuts to whole microseconds: 1,234,567,890 ns becomes "1.234567".
    const std::int64_t us = t.count() / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, us / 1'000'000, us % 1'000'000);
    return text;
}

}  // namespace

KeyRecorder::KeyRecorder(const std::string& path, Nanoseconds timeOfDayAtStart)
    : file_(std::fopen(path.c_str(), "w")),
      path_(path),
      startOfDay_(tickStart(tickOf(timeOfDayAtStart.count()))) {
    if (file_ == nullptr) {
        throw std::runtime_error("cannot write the key script " + path + ": " +
                                 std::strerror(errno));
    }
    const std::int64_t us = timeOfDayAtStart.count() / 1000;
    const std::int64_t s = us / 1'000'000;
    std::fprintf(file_,
                 "# A session recorded on the desktop; replay with varstapunto --headless\n");
    std::fprintf(file_, "clock %02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%06" PRId64 "\n", s / 3600,
                 s / 60 % 60, s % 60, us % 1'000'000);
    std::fflush(file_);
}

KeyRecorder::~KeyRecorder() {
    std::fclose(file_);
}

std::uint32_t KeyRecorder::tick() const {
    // The remainder makes the count start again from 0 at midnight.
    return static_cast<std::uint32_t>(tickOf((startOfDay_ + now_).count() % kNanosecondsPerDay));
}

void KeyRecorder::consoleOperation() {
    now_ += kOperationCost;
}

void KeyRecorder::tickRead() {
    lastTickRead_ = tick();
}

void KeyRecorder::tickWait() {
    // The tick has already changed since it was last read, so the wait is over at once.
    if (tick() != lastTickRead_) {
        return;
    }
    const std::int64_t day = (startOfDay_ + now_).count() % kNanosecondsPerDay;
    // Lands exactly on the next tick's start: from 10,000,000 ns into the day it adds 44,925,495.
    // From the day's last tick it lands on midnight, where tick() gives 0.
    now_ += nanoseconds(tickStart(tickOf(day) + 1) - day);
}

void KeyRecorder::keyWait(std::chrono::microseconds limit, std::optional<Nanoseconds> keyAfter) {
    // A key that comes right at the limit counts as too late, and the whole limit passes.
    if (!keyAfter || *keyAfter >= limit) {
        now_ += limit;
        return;
    }
    // The key arrives at a whole microsecond, as the script can say, and after this moment.
    const std::int64_t arrival = (now_ + std::max(*keyAfter, nanoseconds(1000))).count();
    // At least 1000 ns were added and the cut takes off at most 999, so time always moves on: from
    // 2,500 ns, a key after 300 ns arrives at 3,000.
    now_ = nanoseconds(arrival / 1000 * 1000);
}

void KeyRecorder::keyTaken(KeyEvent key) {
    const std::string at = timeText(now_);
    if (const auto name = keyName(key)) {
        line(at + " key " + *name);
    } else {
        // A key without a name leaves a "#" line with its codes, so the gap can be seen in the
        // script.
        char text[80];
        std::snprintf(text, sizeof text,
                      "# %s: a key with code %d and scan code %d has no name here", at.c_str(),
                      key.code, key.scan);
        line(text);
    }
}

void KeyRecorder::screenshot(const std::string& name) {
    line(timeText(now_) + " screenshot " + name);
}

void KeyRecorder::closed() {
    line(timeText(now_) + " end");
}

void KeyRecorder::line(const std::string& text) {
    // Flushing after each line keeps the script complete up to the last key if the program ends
    // abruptly.
    if (std::fprintf(file_, "%s\n", text.c_str()) < 0 || std::fflush(file_) != 0) {
        throw std::runtime_error("cannot write the key script " + path_ + ": " +
                                 std::strerror(errno));
    }
}

std::optional<std::string> KeyRecorder::keyName(KeyEvent key) {
    static constexpr std::pair<std::uint8_t, const char*> kCharacters[] = {
        {' ', "space"}, {13, "enter"}, {27, "esc"}, {8, "backspace"}, {9, "tab"},
    };
    static constexpr std::pair<std::uint8_t, const char*> kExtended[] = {
        {75, "left"}, {77, "right"}, {72, "up"},   {80, "down"}, {71, "home"}, {79, "end"},
        {73, "pgup"}, {81, "pgdn"},  {82, "ins"},  {83, "del"},  {59, "f1"},   {60, "f2"},
        {61, "f3"},   {62, "f4"},    {63, "f5"},   {64, "f6"},   {65, "f7"},   {66, "f8"},
        {67, "f9"},   {68, "f10"},   {133, "f11"}, {134, "f12"},
    };
    // Code 0 marks a key without a character, told apart by its scan code alone.
    if (key.code == 0) {
        for (const auto& [scan, name] : kExtended) {
            if (scan == key.scan) {
                return name;
            }
        }
        return std::nullopt;
    }
    // These come first because a bare space or control character could not be read in the script.
    for (const auto& [code, name] : kCharacters) {
        if (code == key.code) {
            return name;
        }
    }
    // The character the code shows as, so that control codes stay one visible character.
    const char32_t c = cp437ToUnicode(key.code);
    std::string utf8;
    // UTF-8 by hand; three bytes are enough for code page 437. Code 130, é (U+00E9), becomes C3
    // A9, and code 219, █ (U+2588), becomes E2 96 88.
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

}  // namespace platform::sdl
