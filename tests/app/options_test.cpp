/*
 * Checks how command-line arguments turn into an Options value, a request for help or version, or
 * a UsageError, and what the help and version texts say. Most tests are tables whose rows go
 * through parse, which calls the parser as main would; the test then looks at which alternative of
 * the returned variant it got. An ASSERT on that alternative comes before its fields are read, so
 * a wrong kind of result fails cleanly. The tests share no state, and the file names in the
 * arguments are only compared as text here.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/argument_vector.h"

namespace {

using namespace std::chrono_literals;
using app::Options;
using app::UsageError;

// Puts a program name in front, because the parser takes main's argc and argv, where the first
// entry is not an option. The list is taken by value, so the insertion leaves the caller's row
// alone, and the strings live until the parser returns. The count comes from the strings, not from
// the pointer vector: {"--dir", "d"} gives 3.
app::ParsedOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "varstapunto");
    std::vector<char*> argv = testing_support::argumentVector(arguments);
    return app::parseOptions(static_cast<int>(arguments.size()), argv.data());
}

// Brackets keep empty arguments and spaces visible in a failure's trace: {"--headless", ""} reads
// [--headless][], and an empty list reads as nothing.
std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += "[" + argument + "]";
    }
    return text;
}

// Rows worth noting: --headless=a=b.txt splits at the first equals sign only, and a lone "-"
// counts as a value although it begins with a dash.
TEST(Options, ReadsEveryOption) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> script;
        // Microseconds on the command line, whole nanoseconds here, rounded to the nearest: 0.0015
        // is 1.5 ns and becomes 2, 0.00149999 is 1.49999 ns and becomes 1, and 59999999.9999
        // rounds up to the full 60 s. Rows without --op-time expect the default of 1us.
        std::chrono::nanoseconds cost;
        bool fullscreen;
        std::optional<std::string> record;
        // This and the next field have defaults so that rows which don't concern them can stop
        // after record. A row that sets the renderer has to spell out the directory too, since the
        // initializers go by position.
        std::optional<std::string> directory = std::nullopt;
        std::optional<std::string> renderer = std::nullopt;
    } cases[] = {
        {{}, std::nullopt, 1us, false, std::nullopt},
        {{"--headless", "play.txt"}, "play.txt", 1us, false, std::nullopt},
        {{"--headless", "-"}, "-", 1us, false, std::nullopt},
        {{"--headless=a=b.txt"}, "a=b.txt", 1us, false, std::nullopt},
        {{"--headless", "s", "--op-time", "2.5"}, "s", 2500ns, false, std::nullopt},
        {{"--op-time=100000", "--headless", "s"}, "s", 100ms, false, std::nullopt},
        {{"--op-time", "0.001", "--headless", "s"}, "s", 1ns, false, std::nullopt},
        {{"--op-time", "0.0015", "--headless", "s"}, "s", 2ns, false, std::nullopt},
        {{"--op-time", "0.00149999", "--headless", "s"}, "s", 1ns, false, std::nullopt},
        {{"--op-time", "007.", "--headless", "s"}, "s", 7us, false, std::nullopt},
        {{"--op-time", "59999999.9999", "--headless", "s"}, "s", 60s, false, std::nullopt},
        {{"--op-time", "60000000", "--headless", "s"}, "s", 60s, false, std::nullopt},
        {{"--fullscreen"}, std::nullopt, 1us, true, std::nullopt},
        {{"--record", "session.txt", "--fullscreen"}, std::nullopt, 1us, true, "session.txt"},
        {{"--record=-"}, std::nullopt, 1us, false, "-"},
        {{"--dir", "/tmp/x"}, std::nullopt, 1us, false, std::nullopt, "/tmp/x"},
        {{"--headless", "s", "--dir=."}, "s", 1us, false, std::nullopt, "."},
        {{"--renderer", "software"},
         std::nullopt,
         1us,
         false,
         std::nullopt,
         std::nullopt,
         "software"},
        {{"--renderer=accelerated"},
         std::nullopt,
         1us,
         false,
         std::nullopt,
         std::nullopt,
         "accelerated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const auto result = parse(c.arguments);
        // The pointer leads into result, so result must be a named local that outlives the checks
        // below.
        const auto* options = std::get_if<Options>(&result);
        ASSERT_NE(options, nullptr);
        // Optionals are compared whole: an unset option matches only nullopt, so a row also fails
        // when an option it doesn't give turns up set.
        EXPECT_EQ(options->headlessScript, c.script);
        EXPECT_EQ(options->operationCost, c.cost);
        EXPECT_EQ(options->fullscreen, c.fullscreen);
        EXPECT_EQ(options->recordScript, c.record);
        EXPECT_EQ(options->recordDirectory, c.directory);
        // No row gives --watch, so this holds for the whole table; the watching runs are checked
        // after the loop.
        EXPECT_FALSE(options->watchScript.has_value());
        EXPECT_EQ(options->renderer, c.renderer);
    }
    // The options from here on have no column in the table. --watch has a display, so it goes
    // together with --fullscreen, which --headless refuses.
    const auto watching = parse({"--watch", "lift.keys", "--fullscreen", "--dir", "d"});
    // std::get throws when the variant holds something else; the assertion ends the test first
    // with a plain failure.
    ASSERT_TRUE(std::holds_alternative<Options>(watching));
    EXPECT_EQ(std::get<Options>(watching).watchScript, "lift.keys");
    const auto oneLift = parse({"--watch", "a.keys", "--lift", "12"});
    ASSERT_TRUE(std::holds_alternative<Options>(oneLift));
    EXPECT_EQ(std::get<Options>(oneLift).watchedLift, 12);
    const auto lifts = parse({"--lifts", "a.keys", "--dir", "d"});
    ASSERT_TRUE(std::holds_alternative<Options>(lifts));
    EXPECT_EQ(std::get<Options>(lifts).liftsScript, "a.keys");
    const auto shots = parse({"--headless", "s", "--shots", "out"});
    ASSERT_TRUE(std::holds_alternative<Options>(shots));
    EXPECT_EQ(std::get<Options>(shots).shotsDirectory, "out");
    // --graph goes with either way of running a script; given alone it is refused, as
    // RefusesBadArgumentsClearly checks.
    for (const char* run : {"--headless", "--watch"}) {
        const auto graphed = parse({run, "a.keys", "--graph", "lift.svg"});
        ASSERT_TRUE(std::holds_alternative<Options>(graphed)) << run;
        EXPECT_EQ(std::get<Options>(graphed).graphFile, "lift.svg");
    }
}

// --send is the option with two values, the URL and then the script. The URL must come back
// unchanged, its last slash included.
TEST(Options, SendTakesAUrlAndAScript) {
    const auto result = parse({"--send", "http://127.0.0.1:8080/", "record-lift.keys"});
    const auto* options = std::get_if<Options>(&result);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->sendUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(options->sendScript, "record-lift.keys");
}

// The unknown --bogus after --help or --version must not turn the answer into a UsageError, and
// valid options before them don't hinder it either.
TEST(Options, HelpAndVersionWinOverWhatFollows) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--headless", "s", "--help", "--bogus"}}) {
        SCOPED_TRACE(joined(arguments));
        EXPECT_TRUE(std::holds_alternative<app::HelpRequested>(parse(arguments)));
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"--dir", "d", "--version", "--bogus"}}) {
        SCOPED_TRACE(joined(arguments));
        EXPECT_TRUE(std::holds_alternative<app::VersionRequested>(parse(arguments)));
    }
}

TEST(Options, VersionIsInTheGnuForm) {
    const std::string version = app::versionText();
    // The first line is compared exactly here, because in the pattern below a dot in the version
    // would match any character. Without a line break, find gives npos and the whole text is
    // compared.
    EXPECT_EQ(version.substr(0, version.find('\n')), "varstapunto " VARSTAPUNTO_VERSION);
    EXPECT_NE(version.find("MIT"), std::string::npos);
    // The name and version, the copyright line, then the licence and the warranty.
    const std::regex gnuForm("^varstapunto " VARSTAPUNTO_VERSION
                             "\n"
                             "Copyright \\(C\\) [0-9]{4} .+\n"
                             "License [^\n]+\n(.+\n)*.*NO WARRANTY");
    // A search, not a full match, so text may follow the warranty words. Between the licence line
    // and the warranty the pattern allows any number of lines but no blank one, as each needs at
    // least one character.
    EXPECT_TRUE(std::regex_search(version, gnuForm)) << version;
}

// Covers unknown options, missing, empty and repeated values, and options that don't go together.
// A word like --fullscreen after --headless is not swallowed as its script, and a lift number too
// large for 64 bits is refused, not wrapped round.
TEST(Options, RefusesBadArgumentsClearly) {
    const struct {
        std::vector<std::string> arguments;
        // Only a part of the message, looked for anywhere in it, so a row can pin the words that
        // matter and leave the rest free.
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"play.txt"}, "unexpected argument 'play.txt'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--headless"}, "--headless needs a key script"},
        {{"--headless", "--fullscreen"}, "--headless needs a key script"},
        {{"--headless="}, "not an empty one"},
        {{"--headless", ""}, "not an empty one"},
        {{"--headless", "a", "--headless", "b"}, "--headless given twice"},
        {{"--record"}, "--record needs a file"},
        {{"--record", "a", "--record=b"}, "--record given twice"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--fullscreen", "--fullscreen"}, "--fullscreen given twice"},
        {{"--help=me"}, "--help takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--dir"}, "--dir needs a directory"},
        {{"--dir="}, "not an empty one"},
        {{"--dir", "a", "--dir", "b"}, "--dir given twice"},
        {{"--headless", "s", "--op-time"}, "--op-time needs a number"},
        {{"--headless", "s", "--op-time", "1", "--op-time", "2"}, "--op-time given twice"},
        {{"--op-time", "5"}, "needs --headless"},
        {{"--shots", "d"}, "--shots is where a key script's screenshots go and needs --headless"},
        {{"--watch", "a", "--shots", "d"}, "needs --headless"},
        {{"--headless", "s", "--fullscreen"}, "--headless has no display"},
        {{"--renderer", "opengl"}, "--renderer is software or accelerated, not 'opengl'"},
        {{"--renderer=software", "--headless", "s"}, "--headless has no display"},
        {{"--record", "r", "--headless", "s"}, "--headless replays one"},
        {{"--headless", "s", "--op-time", "0.0001"}, "at least 0.001"},
        {{"--watch"}, "--watch needs a key script"},
        {{"--watch", "a", "--headless", "b"}, "--headless has no display"},
        {{"--watch", "a", "--record", "b"}, "--watch shows one"},
        {{"--watch", "a", "--op-time", "2"}, "needs --headless"},
        {{"--headless", "s", "--op-time", "60000000.1"}, "at most 60000000"},
        {{"--lift", "2"}, "--lift picks a lift of the replay that --watch shows"},
        {{"--watch", "a", "--lift", "0"}, "--lift needs the number of a lift, 1 for the first"},
        {{"--watch", "a", "--lift", "1.5"}, "not '1.5'"},
        {{"--watch", "a", "--lift", "-1"}, "--lift needs the number of a lift"},
        {{"--watch", "a", "--lift", "99999999999999999999"}, "--lift needs the number"},
        {{"--lifts", "a", "--watch", "b"}, "--lifts lists the lifts of a key script"},
        {{"--lifts", "a", "--headless", "b"}, "--lifts lists the lifts of a key script"},
        {{"--graph", "g.svg"}, "--graph draws the lifts of --headless or --watch"},
        {{"--send", "http://x"}, "--send needs a server's URL and a key script"},
        {{"--send=http://x", "f"}, "--send needs a server's URL and a key script"},
        {{"--send", "", "f"}, "not an empty one"},
        {{"--send", "http://x", "f", "--headless", "s"}, "--send posts a key script"},
        {{"--dir", "d", "--send", "http://x", "f"}, "--send posts a key script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const auto result = parse(c.arguments);
        const auto* error = std::get_if<UsageError>(&result);
        // A failed ASSERT returns from the test, so the rows after it are not tried; the trace
        // above tells which row it was.
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
    }
}

TEST(Options, OperationTimeBeyondItsBoundsSaysWhichBound) {
    // 1 and 400 zeros, 401 bytes: more than a double can hold. The message must still name the
    // upper bound.
    const std::string huge = "1" + std::string(400, '0');
    // 2 + 400 + 1 = 403 bytes, a value too small for a double yet not zero. It must be reported as
    // below the lower bound, unlike "000", which is called zero.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const struct {
        std::string value;
        // How the message begins, so a row may stop early. Long values are quoted by their first
        // 40 bytes and their full length. The bounds apply before rounding: 0.000999999 is refused
        // although it would round to 1 ns, and so is 60000000.0000001, which would round to 60 s.
        std::string message;
    } cases[] = {
        {"0.0005", "--op-time is at least 0.001 microseconds (a nanosecond), not '0.0005'"},
        {"0.000999999", "--op-time is at least 0.001 microseconds (a nanosecond), not"},
        {tiny, "--op-time is at least 0.001 microseconds (a nanosecond), not '" +
                   tiny.substr(0, 40) + "'... (403 bytes)"},
        {huge, "--op-time is at most 60000000 microseconds (a minute), not '" + huge.substr(0, 40) +
                   "'... (401 bytes)"},
        {"60000000.0000001", "--op-time is at most 60000000 microseconds (a minute)"},
        {"000", "--op-time needs a positive number of microseconds, not '000', which is zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto result = parse({"--headless", "s", "--op-time", c.value});
        const auto* error = std::get_if<UsageError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->message.starts_with(c.message)) << error->message;
    }
}

TEST(Options, ControlBytesOfARefusedArgumentAreEscaped) {
    // ESC and BEL would set the terminal's title; a byte that is not UTF-8 is shown too.
    const struct {
        std::vector<std::string> arguments;
        // The doubled backslashes stand for the visible characters \x1B, with capital hex digits.
        // Valid UTF-8 passes through unchanged, as the last row shows with its two-byte letter,
        // while 0xFF, which never occurs in UTF-8, is escaped.
        const char* message;
    } cases[] = {
        {{"\x1b]0;x\x07"}, "unexpected argument '\\x1B]0;x\\x07'"},
        {{"--bogus\x1b[2J"}, "unknown option '--bogus\\x1B[2J'"},
        {{"--headless", "s", "--op-time", "1\r\xff"}, "not '1\\x0D\\xFF'"},
        {{"M\xc3\xa4ki"}, "unexpected argument 'M\xc3\xa4ki'"},
    };
    for (const auto& c : cases) {
        // Traces the escaped text and not the arguments, whose raw control bytes would otherwise
        // reach the terminal with a failure.
        SCOPED_TRACE(c.message);
        const auto result = parse(c.arguments);
        const auto* error = std::get_if<UsageError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
        // Finding the escaped form does not rule out a raw copy elsewhere in the message, so the
        // bytes themselves are looked for too.
        EXPECT_EQ(error->message.find_first_of("\x1b\x07\r"), std::string::npos);
    }
}

// Plain digits with a point are the accepted form. Signs, exponents, hex, inf, nan and a leading
// space, which strtod would read, are refused, and so is a decimal comma. Zero gets the same
// wording.
TEST(Options, OperationTimeIsAPositiveNumber) {
    for (const char* value :
         {"0", "0.0", "-1", "+1", "abc", "1e3", "inf", "nan", "1.5x", " 1", "0x10", "1,5"}) {
        SCOPED_TRACE(value);
        const auto result = parse({"--headless", "s", "--op-time", value});
        const auto* error = std::get_if<UsageError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->message.find("positive number of microseconds"), std::string::npos)
            << error->message;
    }
}

// Each entry is searched for as it stands, value name included, so rewording an option or its
// placeholder in the help means changing it here as well.
TEST(Options, HelpNamesEveryOptionAndTheScriptFormat) {
    const std::string help = app::helpText();
    for (const char* word : {"--headless SCRIPT",
                             "--op-time MICROSECONDS",
                             "--fullscreen",
                             "--record FILE",
                             "--dir DIR",
                             "--shots DIR",
                             "--help",
                             "--version",
                             "$XDG_DATA_HOME/varstapunto/",
                             "~/.local/share/varstapunto/",
                             "varstapunto-YYYYMMDD-HHMMSS.png",
                             "F1 help in English",
                             "Only small letters count",
                             "clock HH:MM:SS",
                             "TIME key K",
                             "+SECONDS",
                             "TIME type TEXT",
                             "TIME screenshot FILE",
                             "TIME end",
                             "pgdn",
                             "f12",
                             "Example:",
                             "0.5 key j",
                             "Exit status"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(help.find(word), std::string::npos);
    }
    // The names put in: the kept lift's twice (--send, Files), no place left unfilled.
    EXPECT_NE(help.find("a kept record-lift.keys, say"), std::string::npos);
    // The two phrases come from different places in the help, so each shows that the file name was
    // filled in there.
    EXPECT_NE(help.find("there as record-lift.keys (--watch"), std::string::npos);
    // A brace left over would be an unfilled place, which also means that the help text cannot use
    // an opening brace of its own.
    EXPECT_EQ(help.find('{'), std::string::npos);
}

}  // namespace
