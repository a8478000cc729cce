#pragma once

// Key scripts: what happens to the simulated PC when, one line an event.
//
//   clock 23:59:58.5        optional first line: the time of day at start
//   record 100,"Matti",15707  optional, after it: the record file's line at start (UTF-8)
//   0.5 key j               a key press 0.5 s after start
//   +0.1 key space          that long after the previous line
//   2 type Matti            one key press per character of the rest of the line
//   3.5 screenshot a.png    the screen as a PNG file
//   4 end                   the end of the run
//
// Lines starting with "#" and blank lines are skipped.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/machine.h"
#include "platform/quoted_text.h"

namespace platform::script {

// The keys of a "type" line, one character code each: 2 bytes a key.
struct TypedKeys {
    std::vector<KeyEvent> keys;
    friend bool operator==(const TypedKeys&, const TypedKeys&) = default;
};
struct Screenshot {
    std::string path;
    friend bool operator==(const Screenshot&, const Screenshot&) = default;
};
struct EndOfRun {
    friend bool operator==(const EndOfRun&, const EndOfRun&) = default;
};
using ScriptAction = std::variant<KeyEvent, TypedKeys, Screenshot, EndOfRun>;

struct ScriptEvent {
    std::chrono::nanoseconds at;  // simulated time since start
    ScriptAction action;
    int line = 0;  // where the script says it
};

struct KeyScript {
    std::optional<std::chrono::nanoseconds> startTimeOfDay;  // from the clock line
    // From the record line: the record file's bytes (code page 437, ended by CR LF). A script
    // with one plays on this record in memory and never touches a record file.
    std::optional<std::string> recordFile;
    std::vector<ScriptEvent> events;  // in time order
};

struct ScriptError {
    int line = 0;
    std::string message;  // what is wrong with it
};

// The words of a script's lines: the two header lines', then the actions' after a time.
inline constexpr std::string_view kClockWord = "clock";
inline constexpr std::string_view kRecordWord = "record";
inline constexpr std::string_view kActionWords[] = {"key", "type", "screenshot", "end"};

// Script times are at most a year after the start, lines at most 1 MiB long, and a script
// at most 64 MiB.
inline constexpr std::chrono::seconds kLatestScriptTime{365LL * 24 * 60 * 60};
inline constexpr std::size_t kLongestScriptLine = 1024 * 1024;
inline constexpr std::size_t kLongestScript = 64 * 1024 * 1024;

std::variant<KeyScript, ScriptError> parseKeyScript(std::string_view text);

// Where a script's events go as its lines are read, for a reader that keeps no whole
// KeyScript: `header` once the lines before the first event are read (at the end when there
// is no event), then `event` for each event, in time order.
struct ScriptSink {
    std::function<void(const KeyScript& header)> header;
    std::function<void(ScriptEvent&& event)> event;
};
// As above, but each event goes to `sink` instead of into the result's events, so that a long
// script costs only what the sink keeps of it. After an error the sink has had the events
// before the line at fault.
std::variant<KeyScript, ScriptError> parseKeyScript(std::string_view text, const ScriptSink& sink);

class LineParser;

// A script read as it comes, in pieces of any size (a file, a pipe that never ends): each line
// is parsed once it is whole, and the reading stops at the first malformed line, at a line
// longer than kLongestScriptLine (before its end is seen) and past `longest` bytes. It keeps
// no more of the text than one line.
class ScriptReader {
  public:
    // Events go to `sink` when there is one, into the script's events otherwise.
    explicit ScriptReader(const ScriptSink* sink = nullptr, std::size_t longest = kLongestScript);
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;
    ~ScriptReader();

    // The next bytes of the text; the error, once there is one (the bytes after it are never
    // looked at: the reader of a stream stops there).
    std::optional<ScriptError> take(std::string_view bytes);
    // The end of the text: the script, or the error.
    std::variant<KeyScript, ScriptError> end();

  private:
    std::optional<ScriptError> takeLine(std::string_view line);
    std::optional<ScriptError> lineTooLong() const;

    std::unique_ptr<LineParser> parser_;
    std::string partial_;  // the line so far, while its end has not come
    std::size_t left_;     // bytes the script may still hold
    std::size_t longest_;
    std::optional<ScriptError> error_;
};

// The script's first line for a time of day: "clock HH:MM:SS" and the fraction, if any.
std::string clockLine(std::chrono::nanoseconds timeOfDay);

// The record line for a record file's bytes, when they are one line ended by CR LF that a
// record line can hold (no other line end, no NUL); nothing otherwise.
std::optional<std::string> recordLine(std::string_view recordFile);

}  // namespace platform::script
