#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {

// A minute per console operation is far slower than any machine worth simulating.
constexpr double kLongestOperationMicroseconds = 60'000'000;

struct Argument {
    std::string_view name;
    std::optional<std::string_view> attached;  // the value of --name=VALUE
};

Argument split(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    if (argument.starts_with("--") && equals != std::string_view::npos) {
        return {argument.substr(0, equals), argument.substr(equals + 1)};
    }
    return {argument, std::nullopt};
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::variant<std::chrono::nanoseconds, UsageError> operationCost(std::string_view text) {
    const UsageError notPositive{"--op-time needs a positive number of microseconds, not " +
                                 quoted(text)};
    // Plain decimals only: no sign, exponent, "inf" or "nan".
    if (text.find_first_not_of("0123456789.") != std::string_view::npos ||
        text.find_first_of("0123456789") == std::string_view::npos) {
        return notPositive;
    }
    double microseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), microseconds,
                                              std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size() || !(microseconds > 0)) {
        return notPositive;
    }
    if (microseconds > kLongestOperationMicroseconds) {
        return UsageError{"--op-time is at most 60000000 microseconds (a minute), not " +
                          quoted(text)};
    }
    const auto nanoseconds = std::llround(microseconds * 1000);
    if (nanoseconds < 1) {
        return UsageError{"--op-time is at least 0.001 microseconds (a nanosecond), not " +
                          quoted(text)};
    }
    return std::chrono::nanoseconds(nanoseconds);
}

}  // namespace

std::variant<Options, HelpRequested, UsageError> parseOptions(int argc, char** argv) {
    Options options;
    bool operationCostGiven = false;
    for (int i = 1; i < argc; ++i) {
        const Argument argument = split(argv[i]);
        const std::string name(argument.name);

        // The value of an option that takes one: attached with "=" or the next argument.
        const auto value = [&](std::string_view what) -> std::variant<std::string, UsageError> {
            std::string_view text;
            if (argument.attached) {
                text = *argument.attached;
            } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
                text = argv[++i];
            } else {
                return UsageError{name + " needs " + std::string(what)};
            }
            if (text.empty()) {
                return UsageError{name + " needs " + std::string(what) + ", not an empty one"};
            }
            return std::string(text);
        };
        const auto flag = [&](bool& set) -> std::optional<UsageError> {
            if (argument.attached) {
                return UsageError{name + " takes no value"};
            }
            if (set) {
                return UsageError{name + " given twice"};
            }
            set = true;
            return std::nullopt;
        };
        const auto text = [&](std::optional<std::string>& target,
                              std::string_view what) -> std::optional<UsageError> {
            if (target) {
                return UsageError{name + " given twice"};
            }
            auto given = value(what);
            if (auto* error = std::get_if<UsageError>(&given)) {
                return std::move(*error);
            }
            target = std::move(std::get<std::string>(given));
            return std::nullopt;
        };

        std::optional<UsageError> error;
        if (name == "--help" || name == "-h") {
            if (argument.attached) {
                return UsageError{name + " takes no value"};
            }
            return HelpRequested{};
        } else if (name == "--headless") {
            error = text(options.headlessScript, "a key script (or - for standard input)");
        } else if (name == "--record") {
            error = text(options.recordScript, "a file to write the key script to");
        } else if (name == "--fullscreen") {
            error = flag(options.fullscreen);
        } else if (name == "--op-time") {
            std::optional<std::string> given;
            if (operationCostGiven) {
                error = UsageError{name + " given twice"};
            } else if (!(error = text(given, "a number of microseconds"))) {
                operationCostGiven = true;
                auto cost = operationCost(*given);
                if (auto* bad = std::get_if<UsageError>(&cost)) {
                    error = std::move(*bad);
                } else {
                    options.operationCost = std::get<std::chrono::nanoseconds>(cost);
                }
            }
        } else if (name.starts_with("-") && name != "-") {
            error = UsageError{"unknown option " + quoted(name)};
        } else {
            error = UsageError{"unexpected argument " + quoted(argv[i])};
        }
        if (error) {
            return std::move(*error);
        }
    }

    if (options.headlessScript) {
        if (options.fullscreen) {
            return UsageError{"--fullscreen is for the window; --headless has no display"};
        }
        if (options.recordScript) {
            return UsageError{
                "--record writes a session played in the window; --headless "
                "replays one"};
        }
    } else if (operationCostGiven) {
        return UsageError{"--op-time sets the simulated PC's time and needs --headless"};
    }
    return options;
}

std::string helpText() {
    return R"(Usage: varstapunto [OPTION]...
VARSTAPUNTO, a weightlifting game. With no options it runs in a window. The record file
paino.enk is read from and written to the current directory.

Options:
  --headless SCRIPT       run on a simulated PC with no display, playing the key script
                          SCRIPT ("-" reads it from standard input)
  --op-time MICROSECONDS  with --headless: the simulated time that every console operation
                          takes (default 1, fractions allowed); a large value plays a
                          machine too slow for the lift
  --fullscreen            start the window in full screen (Alt+Enter toggles it)
  --record FILE           write the session played in the window to FILE as a key script
                          that --headless replays to the same result
  --help                  show this text and exit

Key scripts: one event a line, in time order.
  clock HH:MM:SS[.F]      optional first line: the time of day at start (default 12:00:00)
  TIME key K              one key press at TIME seconds of simulated time since start
  +SECONDS ...            the same, that many seconds after the previous line
  TIME type TEXT          one key press per character of TEXT, everything after the one
                          space that follows "type"
  TIME screenshot FILE    the screen as an indexed-colour PNG (none before the game's first
                          screen mode switch: then only a message on standard error)
  TIME end                the end of the run (exit status 0); so does the end of the script
K is one character (UTF-8 in the script, turned into code page 437) or a name: space enter
esc backspace tab left right up down home end pgup pgdn ins del f1 ... f12, alt+a ... alt+z,
ctrl+a ... ctrl+z. Times never go backwards; events at the same time come in the order of
their lines. Lines starting with "#" and blank lines are skipped.

Example:
  clock 23:59:58.5
  0.5 key j
  +0.1 key space
  2 type Matti Meikäläinen
  +0.1 key enter
  3.5 screenshot shot.png
  4 end

Exit status: that of the game (0 at its normal end, 1 after an error stop, the tamper stop or
a refusal to start); 2 for a bad command line, a malformed script, or a screenshot that could
not be written.
)";
}

}  // namespace app
