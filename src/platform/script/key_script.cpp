/*
 * Turns the bytes of a key script into timed events, or into the first error with the number of
 * its line. ScriptReader cuts the incoming pieces into lines and holds them to the size limits;
 * LineParser reads each line and keeps what must last between lines, such as the latest event time
 * and the screenshot names taken. Events gather in the KeyScript or go straight to a sink, which
 * gets the header before its first event. A reader is fed with take() as often as needed and
 * closed with one end(); the first error stops the parsing and is what both then return.
 * recordLine() goes the other way, from a record file's bytes to a header line.
 */
#include "platform/script/key_script.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "platform/cp437.h"
#include "platform/script/key_text.h"
#include "platform/script/script_line.h"
#include "platform/script/script_time.h"

namespace platform::script {
namespace {

using std::chrono::nanoseconds;

// Why a screenshot's name is not a file's name alone in the script's own directory (a shared
// script must not write anywhere else); nothing when it is.
std::optional<Failure> refusedShotName(std::string_view name) {
    // The cast matters where char is signed: the bytes of a UTF-8 letter such as "ä" would be
    // negative there and count as control characters.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control) {
        return Failure{"a screenshot's name has no control characters, not " +
                       quotedForMessage(name)};
    }
    if (name.find_first_of("/\\:") != std::string_view::npos || name == "." || name == "..") {
        return Failure{
            "a screenshot's name is a file name alone, without a directory (it goes "
            "beside the script), not " +
            quotedForMessage(name)};
    }
    // What Windows takes for a device, whatever follows a dot: CON, AUX.png, com1.x.
    std::string stem(name.substr(0, name.find('.')));
    // Windows ignores blanks at the end of the stem, so "con .png" is cut to "con " and then to
    // "con", which is refused.
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 characters stay as
    // they are.
    for (char& c : stem) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // COM1 to COM9 and LPT1 to LPT9 match; "COM10" has five characters and passes.
    const bool numbered = stem.size() == 4 &&
                          (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
                          stem[3] <= '9';
    if (numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
        return Failure{quotedForMessage(name) + " names a device on Windows, not a file"};
    }
    return std::nullopt;
}

}  // namespace

// Parses one line at a time and carries the state that lines share. It doesn't stop itself after
// an error: the caller must give it no more lines then, since a refused line may already have
// moved the time on.
class LineParser {
  public:
    // Events go to `sink` when there is one, into the script's events otherwise.
    explicit LineParser(const ScriptSink* sink) : sink_(sink) {}

    // The next line, without its line end; the error when it is malformed.
    std::optional<ScriptError> take(std::string_view line) {
        // Checked before the increment, because overflowing a signed int is undefined.
        if (number_ == std::numeric_limits<int>::max()) {
            return ScriptError{number_, "too many lines"};
        }
        // Blank lines and comments count too, so the numbers in messages match what an editor
        // shows, from 1 on.
        ++number_;
        if (auto failure = parseLine(line, number_)) {
            return ScriptError{number_, std::move(failure->message)};
        }
        return std::nullopt;
    }

    // The number of the lines taken so far.
    int lines() const { return number_; }

    // Gives the sink the header if no event has done so, then moves the script out, so it can be
    // called only once.
    KeyScript finish() {
        giveHeader();
        return std::move(script_);
    }

  private:
    // What an action word does with the rest of its line (after the one blank that follows it).
    using Handler = std::optional<Failure> (LineParser::*)(nanoseconds at,
                                                           std::string_view argument, int number);
    struct Action {
        std::string_view word;
        Handler handle;
    };
    // Written out by hand for the messages: a new action word must be added here as well.
    static constexpr std::string_view kWords = "(key, type, screenshot or end)";

    std::optional<Failure> parseLine(std::string_view line, int number) {
        static constexpr Action kActions[] = {
            {kActionWords[0], &LineParser::key},
            {kActionWords[1], &LineParser::type},
            {kActionWords[2], &LineParser::screenshot},
            {kActionWords[3], &LineParser::end},
        };
        // The words and handlers are paired by index; a word added to kActionWords without a
        // handler stops the build here.
        static_assert(std::size(kActions) == std::size(kActionWords));
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            return std::nullopt;
        }
        // From here the line starts with a character that is not blank, so timeText is never
        // empty. eventTime() relies on that when it looks at the first character.
        line.remove_prefix(first);
        const auto [timeText, rest] = firstWord(line);
        // With nothing but blanks left the search gives npos; the minimum turns that into the
        // size, which substr accepts and answers with an empty view.
        const std::string_view afterTime =
            rest.substr(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (timeText == kClockWord) {
            return clock(afterTime);
        }
        if (timeText == kRecordWord) {
            // The line's text is everything after the one blank that follows the word.
            return record(rest.empty() ? rest : rest.substr(1));
        }
        auto at = eventTime(timeText);
        if (auto* failure = std::get_if<Failure>(&at)) {
            return std::move(*failure);
        }
        // Further blanks belong to the argument: "2 type  Hi" has two after the word, so the
        // argument is " Hi" and the space is typed as well.
        const auto [word, afterWord] = firstWord(afterTime);
        // The argument is everything after the one blank that follows the word.
        const std::string_view argument = afterWord.empty() ? afterWord : afterWord.substr(1);
        if (word.empty()) {
            return Failure{"nothing to do after the time " + std::string(kWords)};
        }
        for (const Action& action : kActions) {
            if (action.word == word) {
                return (this->*action.handle)(std::get<nanoseconds>(at), argument, number);
            }
        }
        return Failure{"unknown action " + quotedForMessage(word) + " " + std::string(kWords)};
    }

    // The text up to the first blank, and the rest from that blank on.
    static std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
        const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
        return {text.substr(0, end), text.substr(end)};
    }

    // The line's time, since the start: never before the previous line's, at most a year.
    std::variant<nanoseconds, Failure> eventTime(std::string_view timeText) {
        // last_ starts at zero, so "+0.5" on the first event line means 0.5 s after the start.
        const bool relative = timeText.front() == '+';
        auto time = seconds(relative ? timeText.substr(1) : timeText, timeText);
        if (auto* failure = std::get_if<Failure>(&time)) {
            return std::move(*failure);
        }
        // Both parts are at most a year, so the sum can't overflow.
        const nanoseconds at =
            relative ? last_ + std::get<nanoseconds>(time) : std::get<nanoseconds>(time);
        // Needed for relative times: after an event at 31535999 s, "+2" comes to 31536001 s, past
        // the year's 31536000 s.
        if (at > kLatestScriptTime) {
            return Failure{"time " + quotedForMessage(timeText) + " comes to " +
                           std::to_string(at.count() / kNanosecondsPerSecond) + " s, " +
                           moreThanAYear()};
        }
        // An equal time passes, so several events can share a moment; they keep the order of their
        // lines.
        if (at < last_) {
            return Failure{"time " + quotedForMessage(timeText) +
                           " goes back before the previous line's"};
        }
        // Moves on only once the time has passed both checks. The next relative time counts from
        // here, and sawEvent_ closes the header to clock and record lines.
        last_ = at;
        sawEvent_ = true;
        return at;
    }

    std::optional<Failure> key(nanoseconds at, std::string_view argument, int number) {
        auto key = parseKey(argument);
        if (auto* failure = std::get_if<Failure>(&key)) {
            return std::move(*failure);
        }
        add(at, std::get<KeyEvent>(key), number);
        return std::nullopt;
    }

    // The whole text becomes one event at one time, with a key for each character code and scan
    // code 0. The argument isn't trimmed, so a text of blanks alone is typed too.
    std::optional<Failure> type(nanoseconds at, std::string_view argument, int number) {
        if (argument.empty()) {
            return Failure{"type needs text after one space"};
        }
        auto codes = keyCodes(argument);
        if (auto* failure = std::get_if<Failure>(&codes)) {
            return std::move(*failure);
        }
        TypedKeys typed;
        typed.keys.reserve(std::get<std::string>(codes).size());
        for (const char code : std::get<std::string>(codes)) {
            typed.keys.push_back(KeyEvent{static_cast<std::uint8_t>(code), 0});
        }
        add(at, std::move(typed), number);
        return std::nullopt;
    }

    std::optional<Failure> screenshot(nanoseconds at, std::string_view argument, int number) {
        // Blanks around the name are dropped, those within it stay.
        const std::string_view name = trimmed(argument);
        if (name.empty()) {
            return Failure{"screenshot needs a file name"};
        }
        if (auto refused = refusedShotName(name)) {
            return refused;
        }
        // Names are told apart without regard to case, as some file systems do.
        std::string folded(name);
        // Folds ASCII letters only: "Ä.png" and "ä.png" count as two names.
        for (char& c : folded) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        const auto [taken, added] = shotNames_.emplace(std::move(folded), number);
        if (!added) {
            return Failure{"the screenshot " + quotedForMessage(name) + " is line " +
                           std::to_string(taken->second) +
                           "'s already; each screenshot needs a name of its own"};
        }
        // The event keeps the name as the script spells it, not the folded one.
        add(at, Screenshot{std::string(name)}, number);
        return std::nullopt;
    }

    // Adds an event like the other actions. Parsing goes on after it, so later lines must still be
    // well formed and no earlier in time.
    std::optional<Failure> end(nanoseconds at, std::string_view argument, int number) {
        if (!trimmed(argument).empty()) {
            return Failure{"end takes nothing after it"};
        }
        add(at, EndOfRun{}, number);
        return std::nullopt;
    }

    // Refuses a second clock line as well as one after a record line or an event. Comments and
    // blank lines may stand before it.
    std::optional<Failure> clock(std::string_view argument) {
        if (sawEvent_ || script_.startTimeOfDay || script_.recordFile) {
            return Failure{"the clock line must come first"};
        }
        const auto time = timeOfDay(trimmed(argument));
        if (!time) {
            return Failure{"bad time of day " + quotedForMessage(trimmed(argument)) +
                           " (HH:MM:SS or HH:MM:SS.FRACTION, such as 23:59:58.5)"};
        }
        script_.startTimeOfDay = *time;
        return std::nullopt;
    }

    std::optional<Failure> record(std::string_view text) {
        if (sawEvent_) {
            return Failure{"the record line must come before the events"};
        }
        if (script_.recordFile) {
            return Failure{"only one record line"};
        }
        auto codes = keyCodes(text);
        if (auto* failure = std::get_if<Failure>(&codes)) {
            return Failure{"in the record line's text: " + std::move(failure->message)};
        }
        // The script's line has no line end of its own here, so the CR LF that ends a record
        // file's line is put back.
        script_.recordFile = std::move(std::get<std::string>(codes)) + "\r\n";
        return std::nullopt;
    }

    // With a sink script_.events stays empty, and finish() returns the header fields alone.
    void add(nanoseconds at, ScriptAction action, int number) {
        if (sink_ == nullptr) {
            script_.events.push_back({at, std::move(action), number});
            return;
        }
        giveHeader();
        sink_->event({at, std::move(action), number});
    }

    // The lines before the first event are the header: once they are read, the sink has it.
    void giveHeader() {
        // The flag makes this happen once, though each event and finish() ask for it. The header
        // can't change afterwards, since clock() and record() refuse lines once an event time was
        // read.
        if (sink_ != nullptr && !headerGiven_) {
            headerGiven_ = true;
            sink_->header(script_);
        }
    }

    // Not owned: it must outlive the parser.
    const ScriptSink* sink_;
    std::map<std::string, int> shotNames_;  // each screenshot's name, folded, and its line
    int number_ = 0;
    bool headerGiven_ = false;
    KeyScript script_;
    nanoseconds last_{0};
    bool sawEvent_ = false;
};

// left_ counts down as bytes come in, while longest_ keeps the full limit for the message.
ScriptReader::ScriptReader(const ScriptSink* sink, std::size_t longest)
    : parser_(std::make_unique<LineParser>(sink)), left_(longest), longest_(longest) {}

// Defined here, where LineParser is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
ScriptReader::~ScriptReader() = default;

namespace {

// "67108864 bytes (64 MiB)".
std::string bytesText(std::size_t bytes) {
    constexpr std::size_t kMebibyte = 1024 * 1024;
    return std::to_string(bytes) + " bytes" +
           (bytes % kMebibyte == 0 ? " (" + std::to_string(bytes / kMebibyte) + " MiB)" : "");
}

}  // namespace

// The parser hasn't been given this line yet, hence one more than the lines it has taken.
std::optional<ScriptError> ScriptReader::lineTooLong() const {
    return ScriptError{
        parser_->lines() + 1,
        "the line is longer than " + bytesText(kLongestScriptLine) + ", the most a line may hold"};
}

std::optional<ScriptError> ScriptReader::takeLine(std::string_view line) {
    // Accepts CR LF line ends. One carriage return goes before the size is checked, so it doesn't
    // count towards the limit.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.size() > kLongestScriptLine) {
        return lineTooLong();
    }
    return parser_->take(line);
}

std::optional<ScriptError> ScriptReader::take(std::string_view bytes) {
    if (error_) {
        return error_;
    }
    // Noted before the cut: the bytes within the limit are still parsed, and an error among them
    // is reported rather than the length. A script of exactly the limit passes.
    const bool beyond = bytes.size() > left_;
    bytes = bytes.substr(0, left_);
    left_ -= bytes.size();
    while (!error_ && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (end == std::string_view::npos) {
            // A line that goes on in the next bytes; no more of it than a line may hold (and
            // its carriage return) is kept.
            if (partial_.size() + piece.size() > kLongestScriptLine + 1) {
                error_ = lineTooLong();
            } else {
                partial_ += piece;
            }
        } else if (partial_.empty()) {
            // A line that lies whole in these bytes is parsed where it is, without a copy.
            error_ = takeLine(piece);
        } else if (partial_.size() + piece.size() > kLongestScriptLine + 1) {
            // The one byte more leaves room for a carriage return: 1048577 bytes get through here,
            // and takeLine() then accepts them only if the last is that return.
            error_ = lineTooLong();
        } else {
            partial_ += piece;
            error_ = takeLine(partial_);
            partial_.clear();
        }
    }
    if (!error_ && beyond) {
        error_ =
            ScriptError{parser_->lines() + 1, "the script goes on past " + bytesText(longest_) +
                                                  ", the most a key script may hold"};
    }
    return error_;
}

std::variant<KeyScript, ScriptError> ScriptReader::end() {
    // The last line may lack its line end. When the text ends with one, partial_ is empty and no
    // further line is counted.
    if (!error_ && !partial_.empty()) {
        error_ = takeLine(partial_);
        partial_.clear();
    }
    if (error_) {
        return *error_;
    }
    return parser_->finish();
}

std::variant<KeyScript, ScriptError> parseKeyScript(std::string_view text) {
    ScriptReader reader;
    // The result can be dropped, because the reader keeps an error and end() returns it.
    reader.take(text);
    return reader.end();
}

std::variant<KeyScript, ScriptError> parseKeyScript(std::string_view text, const ScriptSink& sink) {
    ScriptReader reader(&sink);
    reader.take(text);
    return reader.end();
}

std::optional<std::string> recordLine(std::string_view recordFile) {
    if (!recordFile.ends_with("\r\n")) {
        return std::nullopt;
    }
    recordFile.remove_suffix(2);
    // parseLine() removes just the one blank after the word, so blanks at the start of the record
    // survive the way back.
    std::string line = "record ";
    for (const char byte : recordFile) {
        const auto code = static_cast<std::uint8_t>(byte);
        // A CR or LF left after the final pair would split or change the script's line, so such a
        // file gives nothing: "a\r\nb\r\n", for example.
        if (code == 0 || byte == '\r' || byte == '\n') {
            return std::nullopt;
        }
        // Below 128 the code is the character; above, its character in UTF-8.
        line += code < 0x80 ? std::string(1, byte) : unicodeToUtf8(cp437ToUnicode(code));
    }
    return line;
}

}  // namespace platform::script
