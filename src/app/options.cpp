/*
 * Turns the command line into an Options value, a request for help or the version, or the first
 * usage error met, and builds the help and version texts. One table drives it: parseOptions takes
 * an option apart at "=", finds its row, fetches the values its kind calls for and hands them to
 * the row's function, which stores them or refuses them. The names met go into a set, which
 * catches repeats and then serves the check of combinations after the last argument. helpText lays
 * out the same table, so a new row is both parsed and shown.
 */
#include "app/options.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "app/hint_words.h"
#include "platform/plain_decimal.h"
#include "platform/quoted_text.h"
#include "replays/kept_lift.h"

namespace app {
namespace {

// A minute per console operation is far slower than any machine worth simulating; a
// nanosecond is the clock's finest step.
constexpr std::int64_t kLongestOperationMicroseconds = 60'000'000;
constexpr std::size_t kLongestQuotedValue = 40;

// The value as a message shows it: between quotes, control bytes escaped, a long one cut.
std::string quotedValue(std::string_view text) {
    return platform::quotedForMessage(text, kLongestQuotedValue);
}

// Microseconds written as a plain decimal, read exactly: the bounds are tested on the written
// value, and the cost is its nearest whole nanosecond.
std::variant<std::chrono::nanoseconds, UsageError> operationCost(std::string_view text) {
    const std::optional<platform::PlainDecimal> value = platform::PlainDecimal::read(text);
    if (!value) {
        return UsageError{
            "--op-time needs a positive number of microseconds (digits and at "
            "most one '.'), not " +
            quotedValue(text)};
    }
    if (value->isZero()) {
        return UsageError{"--op-time needs a positive number of microseconds, not " +
                          quotedValue(text) + ", which is zero"};
    }
    // The upper bound is tested before any conversion, so what is converted below is at most
    // 60,000,000,000 nanoseconds, which a 64-bit count holds easily.
    if (value->above(kLongestOperationMicroseconds)) {
        return UsageError{"--op-time is at most 60000000 microseconds (a minute), not " +
                          quotedValue(text)};
    }
    constexpr int kMicrosecondDigits = 3;  // a microsecond is 10^3 nanoseconds
    // The lower bound looks at the whole nanoseconds, not the rounded ones. "0.0009" is 0.9 ns,
    // has no whole nanosecond and is refused, although it would round to 1; "0.0016" is 1.6 ns,
    // passes with one whole nanosecond and becomes 2 in the return below.
    if (value->wholeNanoseconds(kMicrosecondDigits) == 0) {
        return UsageError{"--op-time is at least 0.001 microseconds (a nanosecond), not " +
                          quotedValue(text)};
    }
    return std::chrono::nanoseconds(value->nearestNanoseconds(kMicrosecondDigits));
}

// What an option does once read: a flag gets an empty value.
using Apply = std::optional<UsageError> (*)(Options& options, std::string_view value);

// A Pair takes the next two arguments (no "="), `apply` the first and `applySecond` the other.
enum class Kind { Flag, Value, Pair, Help, Version };

// A row of the option table. Help and Version rows leave `apply` null, as parseOptions returns
// before it would call it; a Flag, Value or Pair row must have one. A Pair row must set
// `applySecond` too, since it is called without a test for null. An empty `valueName` leaves the
// option's name alone in the help.
struct OptionDescription {
    std::string_view name;
    std::string_view shortName;  // "" when there is none
    Kind kind;
    std::string_view valueName;  // in the help text, e.g. SCRIPT
    std::string_view valueWhat;  // in the message when it is missing, e.g. "a key script"
    Apply apply;
    std::string_view help;  // lines after the first start with the help's indent
    Apply applySecond = nullptr;
};

// The order of the rows is the order of the help text. Each function captures nothing, which is
// what lets it be stored as the plain pointer that Apply is. A row's function sees only its own
// value: a rule that involves a second option belongs in refusedCombination, because the other
// option may come later on the command line.
constexpr OptionDescription kOptions[] = {
    {"--headless", "", Kind::Value, "SCRIPT", "a key script (or - for standard input)",
     [](Options& options, std::string_view script) -> std::optional<UsageError> {
         options.headlessScript = std::string(script);
         return std::nullopt;
     },
     "run on a simulated PC with no display, playing the key script\n"
     "SCRIPT (\"-\" reads it from standard input)"},
    {"--op-time", "", Kind::Value, "MICROSECONDS", "a number of microseconds",
     [](Options& options, std::string_view text) -> std::optional<UsageError> {
         auto cost = operationCost(text);
         // operationCost gives either a cost or an error; the error leaves here before the field
         // is touched, so a refused value changes nothing in `options`.
         if (auto* error = std::get_if<UsageError>(&cost)) {
             return std::move(*error);
         }
         options.operationCost = std::get<std::chrono::nanoseconds>(cost);
         return std::nullopt;
     },
     "with --headless: the simulated time that every console operation\n"
     "takes (default 1, fractions allowed); a large value plays a\n"
     "machine too slow for the lift"},
    {"--shots", "", Kind::Value, "DIR", "a directory",
     [](Options& options, std::string_view directory) -> std::optional<UsageError> {
         options.shotsDirectory = std::string(directory);
         return std::nullopt;
     },
     "with --headless: write the script's screenshots in DIR (by\n"
     "default beside the script; the current directory for \"-\")"},
    {"--fullscreen", "", Kind::Flag, "", "",
     [](Options& options, std::string_view) -> std::optional<UsageError> {
         options.fullscreen = true;
         return std::nullopt;
     },
     "start the window in full screen (Alt+Enter toggles it)"},
    {"--renderer", "", Kind::Value, "HOW", "software or accelerated",
     [](Options& options, std::string_view how) -> std::optional<UsageError> {
         // The words are matched exactly, small letters included: "Software" is refused. Nothing
         // but these two words is stored from here, and without the option the field stays as it
         // was.
         if (how != "software" && how != "accelerated") {
             return UsageError{"--renderer is software or accelerated, not " + quotedValue(how)};
         }
         options.renderer = std::string(how);
         return std::nullopt;
     },
     "draw the window with the processor (software) or the graphics\n"
     "processor (accelerated); by default software where OpenGL is a\n"
     "software rasterizer or missing"},
    {"--record", "", Kind::Value, "FILE", "a file to write the key script to",
     [](Options& options, std::string_view file) -> std::optional<UsageError> {
         options.recordScript = std::string(file);
         return std::nullopt;
     },
     "write the session played in the window to FILE as a key script\n"
     "that --headless replays to the same result"},
    {"--watch", "", Kind::Value, "FILE", "a key script to watch",
     [](Options& options, std::string_view file) -> std::optional<UsageError> {
         options.watchScript = std::string(file);
         return std::nullopt;
     },
     "show the replay FILE (a key script, \"-\": standard input) in the\n"
     "window at its own pace; Esc stops it. It plays on the record of\n"
     "its record line, or else on a copy of the record file, and writes\n"
     "no file. While it plays: Space pauses and goes on, 1 2 4 set the\n"
     "speed x1 x2 x4 and 0 half speed, Left and Right go to the previous\n"
     "and next lift, Home starts it again"},
    {"--lift", "", Kind::Value, "N", "the number of a lift (1 for the first)",
     [](Options& options, std::string_view text) -> std::optional<UsageError> {
         constexpr std::int64_t kMostLifts = 1'000'000;
         const auto value = platform::PlainDecimal::read(text);
         // `value` is tested first because the later conditions read through it. The search for
         // "." refuses a fraction by its spelling, so "2.0" is refused though it is a whole
         // number. Zero is refused because lifts are counted from 1, and the upper limit keeps the
         // number well inside an int for the cast below.
         if (!value || text.find('.') != std::string_view::npos || value->isZero() ||
             value->wholeAbove(kMostLifts)) {
             return UsageError{"--lift needs the number of a lift, 1 for the first, not " +
                               quotedValue(text)};
         }
         // With 0 as the number of decimal places to shift by, the result is the written number
         // itself: "3" gives 3. No nanoseconds are involved here, whatever the method is called.
         options.watchedLift = static_cast<int>(value->wholeNanoseconds(0));
         return std::nullopt;
     },
     "with --watch: show only that lift of the replay (as --lifts\n"
     "numbers them), from the play screen before it to its result"},
    {"--lifts", "", Kind::Value, "FILE", "a key script",
     [](Options& options, std::string_view file) -> std::optional<UsageError> {
         options.liftsScript = std::string(file);
         return std::nullopt;
     },
     "list the lifts of the key script FILE, a line each: when it\n"
     "began, the weight, the name, won or lost, a new record, and the\n"
     "record it started from"},
    {"--graph", "", Kind::Value, "FILE", "an SVG file to write",
     [](Options& options, std::string_view file) -> std::optional<UsageError> {
         options.graphFile = std::string(file);
         return std::nullopt;
     },
     "with --headless or --watch: write a graph of each lift to FILE\n"
     "(FILE-2.svg, FILE-3.svg ... for the later ones): the bar's height\n"
     "against the height that wins, the presses a second, won or lost"},
    {"--dir", "", Kind::Value, "DIR", "a directory",
     [](Options& options, std::string_view directory) -> std::optional<UsageError> {
         options.recordDirectory = std::string(directory);
         return std::nullopt;
     },
     "keep the record file (and the window's screenshots) in DIR\n"
     "instead (see Files below); \"--dir .\" is the current directory"},
    {"--send", "", Kind::Pair, "URL FILE", "a server's URL and a key script",
     [](Options& options, std::string_view url) -> std::optional<UsageError> {
         options.sendUrl = std::string(url);
         return std::nullopt;
     },
     "post the key script FILE (a kept {kept}, say) to the\n"
     "world record table at URL and print its rank there",
     [](Options& options, std::string_view file) -> std::optional<UsageError> {
         options.sendScript = std::string(file);
         return std::nullopt;
     }},
    {"--help", "-h", Kind::Help, "", "", nullptr, "show this text and exit"},
    {"--version", "", Kind::Version, "", "", nullptr, "show the version and exit"},
};

// Compares whole names, so "--lift" and "--lifts" stay apart and a shortened name is not found.
// The result points into the static table, or is null for an unknown name.
const OptionDescription* find(std::string_view name) {
    const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const auto& o) {
        // The test for an empty short name matters for an empty argument: without it, "" would
        // equal the missing short name of the first row and be taken for --headless.
        return o.name == name || (!o.shortName.empty() && o.shortName == name);
    });
    return found == std::end(kOptions) ? nullptr : found;
}

// Both views point into the argument they were split from and copy nothing. `attached` tells an
// empty value from none: "--dir=" has an empty one, "--dir" has nothing and looks to the next
// argument.
struct Argument {
    std::string_view name;
    std::optional<std::string_view> attached;  // the value of --name=VALUE
};

// Only the first "=" divides, so a value may hold more of them: "--record=a=b.txt" gives
// "--record" and "a=b.txt". An argument that doesn't start with "--" stays whole, so "-h=x"
// matches no row and is refused as unknown.
Argument split(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    if (argument.starts_with("--") && equals != std::string_view::npos) {
        return {argument.substr(0, equals), argument.substr(equals + 1)};
    }
    return {argument, std::nullopt};
}

// Combinations that the options one by one cannot refuse.
std::optional<UsageError> refusedCombination(const Options& options,
                                             const std::set<std::string_view>& given) {
    // `given` counts --send itself, hence more than one. Even --dir is refused beside it.
    if (options.sendUrl && given.size() > 1) {
        return UsageError{"--send posts a key script and plays nothing: it takes no other option"};
    }
    // Not the whole list of what --lifts refuses: --op-time, --shots, --graph and --lift are
    // turned down by the checks further down, as neither --headless nor --watch is set then. --dir
    // passes all of them and may go with --lifts.
    if (options.liftsScript && (options.headlessScript || options.watchScript ||
                                options.recordScript || options.fullscreen || options.renderer)) {
        return UsageError{"--lifts lists the lifts of a key script and runs nothing else"};
    }
    // With --headless the rest of this chain is skipped, which is how --op-time and --shots are
    // let through. Without it they are refused even beside --watch. The order also decides which
    // message comes first when several rules are broken: --headless with --fullscreen and --watch
    // is told about --fullscreen.
    if (options.headlessScript) {
        if (options.fullscreen) {
            return UsageError{"--fullscreen is for the window; --headless has no display"};
        }
        if (options.renderer) {
            return UsageError{"--renderer is for the window; --headless has no display"};
        }
        if (options.recordScript) {
            return UsageError{
                "--record writes a session played in the window; --headless "
                "replays one"};
        }
        if (options.watchScript) {
            return UsageError{"--watch shows a replay in the window; --headless has no display"};
        }
    } else if (options.watchScript && options.recordScript) {
        return UsageError{"--record writes a session played in the window; --watch shows one"};
    } else if (given.contains("--op-time")) {
        // The test asks whether the option was typed, not what it holds, so "--op-time 1" is
        // refused without --headless even though 1 is the default.
        return UsageError{"--op-time sets the simulated PC's time and needs --headless"};
    } else if (options.shotsDirectory) {
        return UsageError{"--shots is where a key script's screenshots go and needs --headless"};
    }
    // These last two tests stand outside the chain above because they hold in each of its cases.
    // "--headless a --lift 2" gets through the whole chain and is refused only by the second of
    // them.
    if (options.graphFile && !options.headlessScript && !options.watchScript) {
        return UsageError{"--graph draws the lifts of --headless or --watch"};
    }
    if (options.watchedLift && !options.watchScript) {
        return UsageError{"--lift picks a lift of the replay that --watch shows"};
    }
    return std::nullopt;
}

// The help text around the option lines.
constexpr std::string_view kHelpBeforeOptions = R"(Usage: varstapunto [OPTION]...
VARSTAPUNTO, a weightlifting game. With no options it runs in a window.

Keys (the game's screens are in Finnish; outside a Finnish locale a strip under the window's
picture says in English what each shows, with a meter of the lift and a graph after it):
  title screen    any key starts the game; q ends it
  play screen     + and - set the weight (50 to 2000 kg); v a new name, ended with Enter;
                  j or k starts a lift; q goes back to the title
  lift            k and j in strict turn, as fast as you can, push the bar up to the
                  winning height (the meter shows it); after 5 seconds it grows heavier
  after a lift    space (or a click on the window) goes back to the play screen
  too-slow stop   space ends the game
  window          F1 help in English, M the meter on and off, T the picture's texts in
                  English, Alt+Enter full screen, PrintScreen a screenshot as seen
Only small letters count: capitals (Caps Lock, or Shift) do nothing, as in the original.

Options:
)";
// The text opens with a line break, which leaves a blank line after the last option. The words in
// braces are places that helpText fills in; a new one needs an entry in its list of names, or it
// is printed as it stands.
constexpr std::string_view kHelpAfterOptions = R"(
Key scripts: one event a line, in time order.
  clock HH:MM:SS[.F]      optional first line: the time of day at start (default 12:00:00)
  record TEXT             optional, after it: the record file's line at start; the script
                          then plays on that record in memory and touches no record file
  TIME key K              one key press at TIME seconds of simulated time since start
  +SECONDS ...            the same, that many seconds after the previous line
  TIME type TEXT          one key press per character of TEXT, everything after the one
                          space that follows "type"
  TIME screenshot FILE    the screen as an indexed-colour PNG, a new file FILE beside the
                          script (or in --shots DIR): a name without a directory, never
                          one that is there already (none before the game's first screen
                          mode switch: then only a message on standard error)
  TIME end                the end of the run (exit status 0); so does the end of the script
K is one character (UTF-8 in the script, turned into code page 437) or a name: space enter
esc backspace tab left right up down home end pgup pgdn ins del f1 ... f12, alt+a ... alt+z,
ctrl+a ... ctrl+z. Times never go backwards; events at the same time come in the order of
their lines. Lines starting with "#" and blank lines are skipped.

Example:
  clock 23:59:58.5
  record 100,"Matti",15707
  0.5 key j
  +0.1 key space
  2 type Matti Meikäläinen
  +0.1 key enter
  3.5 screenshot shot.png
  4 end

Files:
  In the window the record file paino.enk lives in the player's own directory,
    {players}
  the first start puts the default record there. PrintScreen saves the picture there as
  seen, 4:3 (1600 x 1200), as varstapunto-YYYYMMDD-HHMMSS.png. A new record keeps the
  replay of its session there as {kept} (--watch shows it). --headless reads
  and writes paino.enk in the current directory. --dir DIR puts the record (and the
  screenshots) in DIR instead.

Exit status: that of the game (0 at its normal end, 1 after an error stop, the tamper stop or
a refusal to start); 2 for a bad command line, a malformed script, a --record script that
could not be written whole, or a screenshot that could not be written (or whose file is
there already).
)";

}  // namespace

// Reads from left to right and stops at the first thing that settles the result. An unknown option
// before --help therefore wins over it, while --help wins over a forbidden combination before it,
// since combinations are checked only after the loop. argv[0] is skipped as the program's name.
// Errors are returned rather than printed.
ParsedOptions parseOptions(int argc, char** argv) {
    Options options;
    std::set<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        const Argument argument = split(argv[i]);
        const std::string name(argument.name);
        const OptionDescription* option = find(argument.name);
        if (option == nullptr) {
            // A lone "-" means standard input only as an option's value; here it is an unexpected
            // argument. For an unknown option the message quotes the name without its value:
            // "--foo=1" is reported as "--foo".
            if (name.starts_with("-") && name != "-") {
                return UsageError{"unknown option " + quotedValue(name)};
            }
            return UsageError{"unexpected argument " + quotedValue(argv[i])};
        }
        if (option->kind == Kind::Pair) {
            // Two more arguments must follow. With argc 4, --send at index 1 finds its values at 2
            // and 3; at index 2 the sum reaches 4 and it is refused, before the reads below could
            // run past the end.
            if (argument.attached || i + 2 >= argc) {
                return UsageError{name + " needs " + std::string(option->valueWhat)};
            }
            // insert reports false for a name already in the set. The name comes from the table,
            // so the stored view stays valid however long the set lives.
            if (!given.insert(option->name).second) {
                return UsageError{name + " given twice"};
            }
            // Two statements, so that the URL is read before the file. Both words are taken as
            // they stand, even one that starts with "--", which an option with a single value
            // would not take.
            const std::string_view first = argv[++i];
            const std::string_view second = argv[++i];
            if (first.empty() || second.empty()) {
                return UsageError{name + " needs " + std::string(option->valueWhat) +
                                  ", not an empty one"};
            }
            if (auto error = option->apply(options, first)) {
                return std::move(*error);
            }
            if (auto error = option->applySecond(options, second)) {
                return std::move(*error);
            }
            continue;
        }
        // A pair has already gone on to the next argument, so this concerns flags, help and
        // version: "--fullscreen=1" and "--help=x" are both refused, the latter before any help is
        // shown.
        if (option->kind != Kind::Value && argument.attached) {
            return UsageError{name + " takes no value"};
        }
        if (option->kind == Kind::Help) {
            return HelpRequested{};
        }
        if (option->kind == Kind::Version) {
            return VersionRequested{};
        }
        if (!given.insert(option->name).second) {
            return UsageError{name + " given twice"};
        }

        // The value of an option that takes one: attached with "=" or the next argument.
        std::string_view value;
        // A next argument that starts with "--" counts as another option, not as the value:
        // "--headless --op-time 5" says that --headless needs a key script. A single dash is let
        // through, which "-" for standard input depends on. A value that does start with "--" can
        // be attached: "--record=--x".
        if (option->kind == Kind::Value) {
            if (argument.attached) {
                value = *argument.attached;
            } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
                value = argv[++i];
            } else {
                return UsageError{name + " needs " + std::string(option->valueWhat)};
            }
            // Reached by "--dir=" as well as by an empty argument after "--dir". Refusing both
            // here means that no row's function for a single value has to deal with an empty one.
            if (value.empty()) {
                return UsageError{name + " needs " + std::string(option->valueWhat) +
                                  ", not an empty one"};
            }
        }
        if (auto error = option->apply(options, value)) {
            return std::move(*error);
        }
    }
    // Waits until every argument is read, so the order in which options are typed makes no
    // difference: "--op-time 5 --headless a" is as good as the reverse.
    if (auto error = refusedCombination(options, given)) {
        return std::move(*error);
    }
    return options;
}

// Builds the option lines from the table, sets them between the two fixed texts and then fills in
// the names in braces.
std::string helpText() {
    constexpr std::size_t kHelpColumn = 26;
    std::string options;
    for (const OptionDescription& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty()) {
            left += " " + std::string(option.valueName);
        }
        // Pads the left part to the help's column, with at least two spaces after it. "  --op-time
        // MICROSECONDS" is 24 characters and so ends exactly at 26. A longer left part would push
        // the first line of its help to the right, while the lines after it stayed at 26.
        left.resize(std::max(kHelpColumn, left.size() + 2), ' ');
        options += left;
        for (const char c : option.help) {
            options += c;
            // A line break inside a help text is followed by the indent, so the table's texts
            // carry no spaces of their own. A text must not end with a line break, or a line of
            // spaces would follow it.
            if (c == '\n') {
                options += std::string(kHelpColumn, ' ');
            }
        }
        options += '\n';
    }
    // The texts are joined before the names are put in, because the help of --send has a {kept} of
    // its own. Lines are not wrapped again afterwards, so a long directory simply makes its line
    // longer.
    std::string help = std::string(kHelpBeforeOptions) + options + std::string(kHelpAfterOptions);
    // Names that have a home of their own, put in where the text has a place for them.
    const std::pair<std::string_view, std::string> names[] = {
        {"{players}", hostHintWords().playersDirectory()},
        {"{kept}", replays::kKeptLiftName},
    };
    for (const auto& [place, name] : names) {
        // Replaces every occurrence, not only the first. The search goes on behind the name just
        // put in, so a name that contained its own placeholder could not keep the loop running
        // forever.
        for (auto at = help.find(place); at != std::string::npos; at = help.find(place, at)) {
            help.replace(at, place.size(), name);
            at += name.size();
        }
    }
    return help;
}

// VARSTAPUNTO_VERSION has to be a quoted string literal from the build: it is joined to its
// neighbours at compile time, and a bare number would not compile.
std::string versionText() {
    return "varstapunto " VARSTAPUNTO_VERSION
           "\n"
           "Copyright (C) 2026 The VARSTAPUNTO authors\n"
           "License MIT: the game's own code. The font comes from Debian's console fonts (public\n"
           "domain). There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace app
