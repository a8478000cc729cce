/*
 * Checks the parser of timed key scripts in both directions: script text into events, and keys,
 * clock times and record files back into script text. For scripts that should be good, parsed
 * gives the KeyScript or fails the test, and expectEvents compares its events with a list. Scripts
 * that should be refused go straight to parseKeyScript or ScriptReader, and the test looks at the
 * line and message of the ScriptError. A ScriptReader is fed pieces through take, which returns a
 * value once it refuses, and end then hands over the script or the error. Script text is UTF-8,
 * while expected key codes and record files are bytes of code page 437.
 */
#include "platform/script/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/key_names.h"

namespace {

using namespace std::chrono_literals;
using platform::KeyEvent;
using platform::script::EndOfRun;
using platform::script::KeyScript;
using platform::script::kLongestScript;
using platform::script::parseKeyScript;
using platform::script::Screenshot;
using platform::script::ScriptAction;
using platform::script::ScriptError;
using platform::script::ScriptReader;
using platform::script::TypedKeys;
using std::chrono::nanoseconds;

struct Expected {
    // Counted from the start of the script, also for a line whose own time is relative: +0.1 after
    // 0.5 is expected here as 600ms.
    nanoseconds at;
    ScriptAction action;
    int line;
};

// A key with a character code has scan code 0 here. The cast keeps codes from 128 up intact where
// char is signed: '\x84' becomes 0x84, not a negative number that would not fit the braces.
KeyEvent character(char code) {
    return {static_cast<std::uint8_t>(code), 0};
}
// A key without a character, such as an arrow, has code 0 and is told apart by its scan code
// alone.
KeyEvent extended(std::uint8_t scan) {
    return {0, scan};
}
// Makes one key of each byte, so the text must be given in code page 437: "M\x84ki" is four keys,
// while the same word in UTF-8 would wrongly give five.
TypedKeys typed(const std::string& codes) {
    TypedKeys keys;
    for (const char code : codes) {
        keys.keys.push_back(character(code));
    }
    return keys;
}

// A parse error is reported as a failure with its line and message, but the test goes on with an
// empty script. A caller that dereferences an optional of the result should therefore assert first
// that it has a value.
KeyScript parsed(const std::string& text) {
    auto result = parseKeyScript(text);
    if (const auto* error = std::get_if<ScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<KeyScript>(result);
}

void expectEvents(const KeyScript& script, const std::vector<Expected>& expected) {
    // The assertion leaves only this helper, not the test that called it. It has to come before
    // the loop, which indexes both lists by the same number.
    ASSERT_EQ(script.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.events[i].at, expected[i].at);
        EXPECT_EQ(script.events[i].action, expected[i].action);
        EXPECT_EQ(script.events[i].line, expected[i].line);
    }
}

// One line of each kind but record and comment. The plus adds to the time of the event before, so
// 0.5 and +0.1 come to 600ms, and the UTF-8 letter of two bytes becomes the single key 0x84.
TEST(KeyScript, ReadsEveryKindOfLine) {
    const KeyScript script = parsed(
        "clock 23:59:58.5\n"
        "0.5 key j\n"
        "+0.1 key space\n"
        "2 type Matti M\xc3\xa4ki\n"  // "Mäki"
        "3.5 screenshot shot.png\n"
        "4 end\n");
    ASSERT_TRUE(script.startTimeOfDay.has_value());
    EXPECT_EQ(*script.startTimeOfDay, 23h + 59min + 58s + 500ms);
    expectEvents(script, {
                             {500ms, character('j'), 2},
                             {600ms, character(' '), 3},
                             {2s, typed("Matti M\x84ki"), 4},
                             {3500ms, Screenshot{"shot.png"}, 5},
                             {4s, EndOfRun{}, 6},
                         });
}

TEST(KeyScript, SkipsCommentsAndBlankLinesAndCountsThem) {
    const KeyScript script = parsed(
        "# a session\r\n"
        "\r\n"
        "   \t\n"
        "  # indented comment\n"
        "  1 key q\r\n"
        "1\tkey\tq\n"
        "+0 key  \n"  // the key after the one space is a space
        "+.25 type  a#b \n"
        "1.25 key j  \n"
        "1.250000001 screenshot  a b.png  \n"
        "+0 end \n");
    EXPECT_FALSE(script.startTimeOfDay.has_value());
    expectEvents(script, {
                             {1s, character('q'), 5},
                             {1s, character('q'), 6},
                             {1s, character(' '), 7},
                             {1250ms, typed(" a#b "), 8},
                             {1250ms, character('j'), 9},
                             {1250000001ns, Screenshot{"a b.png"}, 10},
                             {1250000001ns, EndOfRun{}, 11},
                         });
}

TEST(KeyScript, ASinkGetsTheHeaderFirstThenEachEventAsItsLineIsRead) {
    // What the sink saw, in order: "header" with the clock's seconds, then each event's line.
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> seen;
        int errorLine;  // 0: none
    } cases[] = {
        {"events",
         "# a\nclock 00:00:07\n1 key a\n2 type bc\n3 end\n",
         {"header 7", "event 3", "event 4", "event 5"},
         0},
        {"no event", "clock 00:00:09\n", {"header 9"}, 0},
        {"an error", "1 key a\n2 key b\n1 key c\n", {"header -", "event 1", "event 2"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> seen;
        const platform::script::ScriptSink sink{
            [&](const KeyScript& header) {
                // The sink gets the header before any event, so the script passed here can hold
                // only what the header lines set.
                EXPECT_TRUE(header.events.empty());
                const auto clock = header.startTimeOfDay;
                // Dividing by 1s gives a plain count, so clock 00:00:07 is logged as "header 7"; a
                // script without a clock line logs a dash.
                seen.push_back("header " + (clock ? std::to_string(*clock / 1s) : "-"));
            },
            [&](platform::script::ScriptEvent&& event) {
                seen.push_back("event " + std::to_string(event.line));
            }};
        const auto result = parseKeyScript(c.script, sink);
        EXPECT_EQ(seen, c.seen);
        if (c.errorLine != 0) {
            ASSERT_TRUE(std::holds_alternative<ScriptError>(result));
            EXPECT_EQ(std::get<ScriptError>(result).line, c.errorLine);
        } else {
            ASSERT_TRUE(std::holds_alternative<KeyScript>(result));
            // The events went to the sink and are not kept a second time in the result.
            EXPECT_TRUE(std::get<KeyScript>(result).events.empty());
        }
    }
}

TEST(KeyScript, AnEmptyScriptHasNoEvents) {
    EXPECT_TRUE(parsed("").events.empty());
    EXPECT_TRUE(parsed("# nothing\n\n").events.empty());
}

// Names stand for the code and scan code pairs a program would read. Different names may give the
// same key: ctrl+a and the glyph of code 1 are both code 1 with scan code 0. A plus in the place
// of the key is the character itself, not the mark of a relative time.
TEST(KeyScript, NamesKeysAsTheKeyboardServiceGivesThem) {
    const struct {
        const char* name;
        KeyEvent key;
    } cases[] = {
        {"space", character(' ')},
        {"enter", character(13)},
        {"esc", character(27)},
        {"backspace", character(8)},
        {"tab", character(9)},
        {"left", extended(75)},
        {"right", extended(77)},
        {"up", extended(72)},
        {"down", extended(80)},
        {"home", extended(71)},
        {"end", extended(79)},
        {"pgup", extended(73)},
        {"pgdn", extended(81)},
        {"ins", extended(82)},
        {"del", extended(83)},
        {"f1", extended(59)},
        {"f10", extended(68)},
        {"f11", extended(133)},
        {"f12", extended(134)},
        {"alt+q", extended(16)},
        {"alt+a", extended(30)},
        {"alt+m", extended(50)},
        {"alt+z", extended(44)},
        {"ctrl+a", character(1)},
        {"ctrl+z", character(26)},
        {"+", character('+')},
        {"Q", character('Q')},
        {"\xc3\xa4", character('\x84')},      // ä
        {"\xc3\x84", character('\x8e')},      // Ä
        {"\xe2\x98\xba", character(1)},       // the glyph of code 1
        {"\xe2\x8c\x82", character('\x7f')},  // the glyph of code 127
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectEvents(parsed(std::string("0 key ") + c.name), {{0s, c.key, 1}});
    }
}

// Tries all 255 character codes and all 255 scan codes, since whatever keySpelling writes must be
// read back as the same key. Zero is left out of both loops because a pair of zeros is neither a
// character nor an extended key. Scan codes without a name may have no spelling, which is why the
// count at the end matters: without it, a lost name would go unnoticed.
TEST(KeyScript, EveryKeyItSpellsReadsBack) {
    std::vector<KeyEvent> keys;
    for (int code = 1; code < 256; ++code) {
        keys.push_back(character(static_cast<char>(code)));
    }
    for (int scan = 1; scan < 256; ++scan) {
        keys.push_back(extended(static_cast<std::uint8_t>(scan)));
    }
    int spelled = 0;
    for (const KeyEvent key : keys) {
        // The braces turn the bytes into int, as a stream would print them as characters
        // otherwise.
        SCOPED_TRACE(testing::Message() << int{key.code} << "/" << int{key.scan});
        const auto spelling = platform::script::keySpelling(key);
        if (key.code != 0) {
            ASSERT_TRUE(spelling.has_value());  // every character has a spelling
        }
        if (spelling) {
            ++spelled;
            expectEvents(parsed("7 key " + *spelling), {{7s, key, 1}});
        }
    }
    // The 22 are the four arrows, the six keys from home to del and f1 to f12, so the sum is 303.
    // A new key name changes this number.
    EXPECT_EQ(spelled, 255 + 22 + 26);  // characters, named extended keys, Alt letters
    EXPECT_EQ(platform::script::keySpelling({'j', 36}), "j");  // the scan code doesn't count
}

// The times include midnight and the last nanosecond of the day, which must keep all nine digits:
// rounded up, it would be 24:00:00, a time the parser refuses. Written fields have two digits, and
// zeros at the end of the fraction are dropped, so 250ms is written as .25 and a whole second has
// no fraction.
TEST(KeyScript, ClockLineReadsBack) {
    for (const nanoseconds time :
         {nanoseconds(0), nanoseconds(12h), nanoseconds(23h + 59min + 59s + 999999999ns),
          nanoseconds(9h + 5min + 7s + 250ms)}) {
        SCOPED_TRACE(platform::script::clockLine(time));
        EXPECT_EQ(parsed(platform::script::clockLine(time)).startTimeOfDay, time);
    }
    EXPECT_EQ(platform::script::clockLine(9h + 5min + 7s + 250ms), "clock 09:05:07.25");
    EXPECT_EQ(platform::script::clockLine(12h), "clock 12:00:00");
}

// The parsed record is the text after the one blank, turned from UTF-8 into code page 437, with CR
// LF added. The script line's own ending is not part of the text, so a line ending in CR LF does
// not give a doubled CR.
TEST(KeyScript, RecordLineHoldsTheRecordFileInCodePage437) {
    const struct {
        std::string script;
        std::string file;
    } cases[] = {
        {"record 100,\"Matti\",15707", "100,\"Matti\",15707\r\n"},
        {"clock 23:59:58\nrecord 150,\"J\xc3\xa4rvi\",1\r\n1 key j", "150,\"J\x84rvi\",1\r\n"},
        // Everything after the one blank counts, blanks and tabs too.
        {"record  1,\" x\t\",2 ", " 1,\" x\t\",2 \r\n"},
        {"record", "\r\n"},
        {"record ", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(parsed(c.script).recordFile, c.file);
    }
    // No record line at all is different from an empty one: this gives no value, while a bare
    // "record" gives a file holding just CR LF.
    EXPECT_FALSE(parsed("clock 12:00:00\n1 key j").recordFile.has_value());
}

// Builds a line of 253 different bytes, all but NUL, CR and LF. Those three have no place inside a
// record line: CR and LF would end it, and NUL has no spelling here.
TEST(KeyScript, RecordLineReadsBackEveryByteOfALine) {
    std::string file;
    for (int code = 1; code < 256; ++code) {
        if (code != '\r' && code != '\n') {
            file += static_cast<char>(code);
        }
    }
    file += "\r\n";
    const auto line = platform::script::recordLine(file);
    ASSERT_TRUE(line.has_value());
    // The record line is set between the clock line and the first event, the order the parser
    // demands of a script that has all three.
    EXPECT_EQ(parsed("clock 12:00:00\n" + *line + "\n1 end").recordFile, file);
    EXPECT_EQ(platform::script::recordLine("100,\"\x84\",1\r\n"), "record 100,\"\xc3\xa4\",1");
    // Only one line ended by CR LF fits in a record line.
    for (const std::string& other : std::vector<std::string>{
             "", "1,\"a\",0", "1,\"a\",0\n", "1\r\n2\r\n", "1\r2\r\n", std::string("1\0\r\n", 4)}) {
        SCOPED_TRACE(other);
        // Refused are an empty file, a missing or bare LF ending, a second line, a CR inside the
        // line and a NUL. The NUL case is built with its length, since the literal would otherwise
        // end at the NUL.
        EXPECT_FALSE(platform::script::recordLine(other).has_value());
    }
}

TEST(KeyScript, ReportsEachMalformedLineWithWhatIsWrong) {
    const struct {
        const char* script;
        int line;
        // A part of the message that must occur somewhere in it, so wording around it may change
        // without breaking the case.
        const char* message;
    } cases[] = {
        {"x key j", 1, "bad time 'x'"},
        {"-1 key j", 1, "bad time '-1'"},
        {"+ key j", 1, "bad time '+'"},
        {"1e3 key j", 1, "bad time '1e3'"},
        {"1.2.3 key j", 1, "bad time '1.2.3'"},
        {"31536001 key j", 1, "time '31536001' is more than a year (31536000 s) after the start"},
        {"31536000.000000001 key j", 1, "comes to 31536000 s, more than a year"},
        {"1 key j\n+31536000 key k", 2, "time '+31536000' comes to 31536001 s, more than a year"},
        // Ten lines of the largest whole seconds once accepted: no overflow, the first is refused.
        {"+999999999 key a\n+999999999 key a\n+999999999 key a\n+999999999 key a\n"
         "+999999999 key a\n+999999999 key a\n+999999999 key a\n+999999999 key a\n"
         "+999999999 key a\n+999999999 key a\n",
         1, "more than a year"},
        {"+99999999999999999999999 key a", 1, "more than a year"},
        {"0.5key j", 1, "bad time '0.5key'"},
        {"1", 1, "nothing to do after the time"},
        {"1 jump", 1, "unknown action 'jump'"},
        {"1 Key j", 1, "unknown action 'Key'"},
        {"1 key", 1, "key needs a key"},
        {"1 key foo", 1, "unknown key 'foo'"},
        {"1 key Enter", 1, "unknown key 'Enter'"},
        {"1 key f13", 1, "unknown key 'f13'"},
        {"1 key alt+1", 1, "unknown key 'alt+1'"},
        {"1 key jk", 1, "unknown key 'jk'"},
        {"1 key \xe2\x82\xac", 1, "not in code page 437"},  // €
        {"1 key \xff", 1, "not valid UTF-8 (byte 1: '\\xFF')"},
        {"1 key \xc3", 1, "not valid UTF-8"},
        {"1 type", 1, "type needs text"},
        {"1 type ", 1, "type needs text"},
        {"1 type ok\xe2\x82\xac", 1, "not in code page 437"},
        {"1 type ok\xc3(", 1, "not valid UTF-8 (byte 3: '\\xC3')"},
        {"1 screenshot", 1, "screenshot needs a file name"},
        {"1 screenshot   ", 1, "screenshot needs a file name"},
        // A shared script writes nowhere but beside itself, under names of its own.
        {"1 screenshot /home/p/.local/share/varstapunto/paino.enk", 1,
         "a screenshot's name is a file name alone, without a directory (it goes beside the "
         "script), not '/home/p/.local/share/varstapunto/paino.enk'"},
        {"1 screenshot ../a.png", 1, "without a directory"},
        {"1 screenshot ..", 1, "without a directory"},
        {"1 screenshot .", 1, "without a directory"},
        {"1 screenshot shots\\a.png", 1, "without a directory"},
        {"1 screenshot C:a.png", 1, "without a directory"},
        {"1 screenshot a.png:stream", 1, "without a directory"},
        {"1 screenshot a\x01.png", 1, "a screenshot's name has no control characters"},
        {"1 screenshot NUL", 1, "'NUL' names a device on Windows, not a file"},
        {"1 screenshot com9.x.png", 1, "names a device"},
        {"1 screenshot aux .png", 1, "names a device"},
        {"1 screenshot a.png\n2 screenshot A.PNG", 2,
         "the screenshot 'A.PNG' is line 1's already; each screenshot needs a name of its own"},
        {"1 end now", 1, "end takes nothing"},
        {"# first\n\n2 key j\n1 key k", 4, "goes back"},
        {"2 key j\n+0 key k\n1.999 end", 3, "goes back"},
        {"1 key j\nclock 12:00:00", 2, "clock line must come first"},
        {"clock 1:00:00\nclock 2:00:00", 2, "clock line must come first"},
        {"clock 24:00:00", 1, "bad time of day '24:00:00'"},
        {"clock 12:60:00", 1, "bad time of day"},
        {"clock 12:00:60", 1, "bad time of day"},
        {"clock 12:00", 1, "bad time of day"},
        {"clock 12:0:00", 1, "bad time of day"},
        {"clock 123:00:00", 1, "bad time of day"},
        {"clock 12:00:00.", 1, "bad time of day"},
        {"clock 12:00:00.5x", 1, "bad time of day"},
        {"clock noon", 1, "bad time of day 'noon'"},
        {"clock", 1, "bad time of day"},
        {"record 1,\"a\",0\nclock 12:00:00", 2, "clock line must come first"},
        {"1 key j\nrecord 1,\"a\",0", 2, "record line must come before the events"},
        {"record 1\nrecord 2", 2, "only one record line"},
        {"clock 12:00:00\nrecord 1,\"\xe2\x82\xac\",0", 2,
         "in the record line's text: '\xe2\x82\xac' is not in code page 437"},
        {"record 1,\"\xc3\"", 1, "in the record line's text: not valid UTF-8 (byte 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto result = parseKeyScript(c.script);
        const auto* error = std::get_if<ScriptError>(&result);
        // A script that parses after all ends the test here, before the null pointer is used
        // below.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line);
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
    }
}

// In nanoseconds the three times are 1.5, 2.4 and 123456789.4999, which come to 2, 2 and
// 123456789. The first two land on the same nanosecond, which is no step back.
TEST(KeyScript, TimesAreTheirNearestNanosecond) {
    // As --op-time reads its microseconds: digits beyond the clock's step round, a half up.
    expectEvents(
        parsed("0.0000000015 key a\n0.0000000024 key b\n0.1234567894999 end"),
        {{2ns, character('a'), 1}, {2ns, character('b'), 2}, {123456789ns, EndOfRun{}, 3}});
    // The seconds round up to a full 60 and carry into the minute, giving 12:01:00, although a
    // written 12:00:60 is refused. Event times count from the start and are not moved by the clock
    // line.
    expectEvents(parsed("clock 12:00:59.9999999995\n1 end"), {{1s, EndOfRun{}, 2}});
    EXPECT_EQ(parsed("clock 12:00:59.9999999995\n1 end").startTimeOfDay,
              std::chrono::nanoseconds(12h + 1min));
}

// A year is 365 days, 8760 hours or 31536000 seconds, and the limit itself is still allowed. The
// second script reaches it by a relative time, so the bound holds for the sum and not just for the
// number written.
TEST(KeyScript, TheLatestTimeIsAYearAfterTheStart) {
    expectEvents(parsed("31536000 end"), {{8760h, EndOfRun{}, 1}});
    expectEvents(parsed("31535999.5 key a\n+.5 end"),
                 {{8760h - 500ms, character('a'), 1}, {8760h, EndOfRun{}, 2}});
}

// The bound of 1048576 bytes covers the line without its CR LF. The prefix takes 7 of them, which
// leaves 1048569 typed characters.
TEST(KeyScript, TypedTextIsOneCompactEventAndLinesHaveABound) {
    const std::size_t longest = platform::script::kLongestScriptLine;
    const std::string prefix = "1 type ";
    // The longest line: each character one key of 2 bytes, all in one event.
    const KeyScript script = parsed(prefix + std::string(longest - prefix.size(), 'k') + "\r\n");
    ASSERT_EQ(script.events.size(), 1u);
    const auto& keys = std::get<TypedKeys>(script.events[0].action).keys;
    EXPECT_EQ(keys.size(), longest - prefix.size());
    // No spare capacity is kept, so the longest line costs 2 bytes for each key and no more.
    EXPECT_EQ(keys.capacity(), keys.size());
    static_assert(sizeof(KeyEvent) == 2);

    // One byte more is refused, with the line's number (its length is not known: the reader
    // of a stream stops there).
    const auto result =
        parseKeyScript("0 key a\n" + prefix + std::string(longest - prefix.size() + 1, 'k'));
    const auto* error = std::get_if<ScriptError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(error->message,
              "the line is longer than 1048576 bytes (1 MiB), the most a line may hold");
}

// Feeds `reader` the same piece again and again, as an endless stream would, until it
// refuses; the bytes it was given by then. At most `most` bytes are offered.
std::size_t fedUntilRefused(ScriptReader& reader, const std::string& piece, std::size_t most) {
    std::size_t fed = 0;
    while (fed < most) {
        // Counted before the reader is asked, so the refused piece is part of the sum. The limits
        // in the test below allow for it.
        fed += piece.size();
        if (reader.take(piece)) {
            break;
        }
    }
    return fed;
}

TEST(ScriptReader, AnEndlessStreamStopsAtItsFirstMalformedLineOrItsBound) {
    constexpr std::size_t kPiece = 65536;
    const struct {
        const char* what;
        std::string piece;
        std::size_t longest;  // the script's bound
        std::size_t fedAtMost;
        int line;
        const char* message;
    } cases[] = {
        {"NUL bytes without a line end (/dev/zero)", std::string(kPiece, '\0'), kLongestScript,
         platform::script::kLongestScriptLine + kPiece, 1, "the line is longer than 1048576"},
        {"a malformed first line, again and again (yes x)",
         [] {
             std::string lines;
             while (lines.size() < kPiece) {
                 lines += "x\n";
             }
             return lines;
         }(),
         kLongestScript, kPiece, 1, "bad time 'x'"},
        {"good lines past the bound", "0 key a\n", 8 * 1000, 8 * 1000 + 8, 1001,
         "the script goes on past 8000 bytes, the most"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptReader reader(nullptr, c.longest);
        // The cap of four times the longest script makes a reader that never refuses fail the
        // check instead of running forever.
        EXPECT_LE(fedUntilRefused(reader, c.piece, 4 * kLongestScript), c.fedAtMost);
        // After a refusal, end still returns the error, with the line where reading stopped.
        const auto result = reader.end();
        const auto* error = std::get_if<ScriptError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line);
        EXPECT_TRUE(error->message.starts_with(c.message)) << error->message;
    }
    // The bound of every script, a whole text included.
    std::string comments;
    // Comment lines of 1024 bytes are each well formed, so only the total can be refused. After
    // 65536 of them the text is exactly at the bound, and the loop adds one more to pass it.
    while (comments.size() <= kLongestScript) {
        comments += std::string(1023, '#') + "\n";
    }
    EXPECT_EQ(std::get<ScriptError>(parseKeyScript(comments)).message,
              "the script goes on past 67108864 bytes (64 MiB), the most a key script may hold");
}

// Cuts the same text into pieces of each size from one byte up to the whole, so that cuts fall
// inside times, words and between CR and LF. The reader has to carry an unfinished line from one
// take to the next. The last line has no line end, so only end can complete it.
TEST(ScriptReader, AScriptInPiecesReadsAsAWhole) {
    const std::string text = "clock 10:00:00\r\n0.5 key j\r\n\r\n# note\n1 type ab\n2 end";
    const KeyScript whole = parsed(text);
    for (std::size_t size = 1; size <= text.size(); ++size) {
        SCOPED_TRACE(size);
        ScriptReader reader;
        for (std::size_t at = 0; at < text.size(); at += size) {
            // The last piece may be shorter than size, as substr stops at the end of the text.
            EXPECT_EQ(reader.take(std::string_view(text).substr(at, size)), std::nullopt);
        }
        auto result = reader.end();
        ASSERT_TRUE(std::holds_alternative<KeyScript>(result));
        const KeyScript& script = std::get<KeyScript>(result);
        EXPECT_EQ(script.startTimeOfDay, whole.startTimeOfDay);
        // Ends the test if the counts differ, since the loop below indexes both scripts.
        ASSERT_EQ(script.events.size(), whole.events.size());
        for (std::size_t i = 0; i < script.events.size(); ++i) {
            EXPECT_EQ(script.events[i].at, whole.events[i].at);
            EXPECT_EQ(script.events[i].action, whole.events[i].action);
            EXPECT_EQ(script.events[i].line, whole.events[i].line);
        }
    }
}

// Text quoted from a script may hold anything, so bytes that are not printable appear as \x and
// two hex digits, also when they are valid UTF-8, as with \xc2\x85, while ä stays as it is. Of the
// two CRs after the action, one counts as the line end and the other is shown. A long word is cut
// to 60 bytes, followed by its full length, 100000 in the example.
TEST(KeyScript, MessagesShowScriptTextEscapedAndCut) {
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {std::string("1 j\0mp\r\r", 8),
         "unknown action 'j\\x00mp\\x0D' (key, type, screenshot or end)"},
        {"1 key \xff\x1b", "not valid UTF-8 (byte 1: '\\xFF')"},
        {"1 key \xc2\x85x", "'\\xC2\\x85' is not in code page 437"},
        {std::string("1 type ok\0", 10), "a NUL character is no key"},
        {"1 key \xc3\xa4\xc3\xa4", "unknown key '\xc3\xa4\xc3\xa4' (one character"},
        {"1 " + std::string(100000, 'w'),
         "unknown action '" + std::string(60, 'w') + "'... (100000 bytes) (key, type"},
        {"\x7f key a", "bad time '\\x7F' (seconds since start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = parseKeyScript(c.script);
        const auto* error = std::get_if<ScriptError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->message.starts_with(c.message)) << error->message;
        // Holds for the word of 100000 bytes too: the size of a message must not grow with the
        // script.
        EXPECT_LT(error->message.size(), 200u);
    }
}

}  // namespace
