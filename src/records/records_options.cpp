// The command line: options, then a command or none (serve).

#include "records/records_options.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/host.h"

namespace records {
namespace {

// Accepts the text only if all of it is one decimal number within `low` and `high`, both included.
// "8080x" fails because parsing stops before the end, " 80" and "+80" because from_chars skips
// neither spaces nor a plus, and a number too big for long long through the error code.
std::optional<long long> wholeNumber(std::string_view text, long long low, long long high) {
    long long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// With HOME=/home/me and no XDG_DATA_HOME this gives
// sqlite:/home/me/.local/share/varstapunto/records.sqlite. An empty result is no error yet:
// parseCommand complains only if the command needs a database and none was given.
std::string defaultDatabaseUrl() {
    const auto data = platform::host::environmentVariable("XDG_DATA_HOME");
    const auto home = platform::host::environmentVariable("HOME");
    std::string directory;
    // A relative or empty value is passed over, so that the table's place never depends on the
    // directory the program was started in.
    if (data && data->starts_with('/')) {
        directory = *data;
    } else if (home && home->starts_with('/')) {
        directory = *home + "/.local/share";
    } else {
        return {};
    }
    return "sqlite:" + directory + "/varstapunto/records.sqlite";
}

// Reads all options first and gathers the other words, then picks the command from those words, so
// options may stand before or after it. A repeated option overrides the earlier one, and the first
// error ends the parsing.
Command parseCommand(int argc, char** argv, const std::string& defaultDatabase) {
    ServerSettings settings;
    // hardware_concurrency may return 0 when the number is unknown; at least one verifier is kept.
    settings.verifiers = std::max(1U, std::thread::hardware_concurrency());
    std::string database = defaultDatabase;
    std::vector<std::string_view> words;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // Only two dashes make an option: "-h" is taken as a word and ends as an unknown command.
        if (!argument.starts_with("--")) {
            words.push_back(argument);
            continue;
        }
        // The options without a value are handled before the value is split off, or they would
        // swallow the next argument.
        if (argument == "--help") {
            return HelpRequested{};
        }
        if (argument == "--version") {
            return VersionRequested{};
        }
        if (argument == "--forwarded") {
            settings.forwarded = true;
            continue;
        }
        std::string_view value;
        const auto equals = argument.find('=');
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        } else if (i + 1 < argc) {
            // The next argument is the value whatever it looks like, even when it begins with two
            // dashes; the increment keeps the loop from reading it again.
            value = argv[++i];
        } else {
            return UsageError{std::string(argument) + " needs a value"};
        }
        if (argument == "--port") {
            const auto port = wholeNumber(value, 0, 65535);
            if (!port) {
                return UsageError{"--port is a number from 0 to 65535, not \"" +
                                  std::string(value) + "\""};
            }
            settings.port = static_cast<int>(*port);
        } else if (argument == "--address") {
            settings.address = value;
        } else if (argument == "--database") {
            database = value;
        } else if (argument == "--page") {
            settings.page = std::string(value);
        } else if (argument == "--rate") {
            // POSTS/SECONDS
            const auto slash = value.find('/');
            const auto posts = wholeNumber(value.substr(0, slash), 1, 1'000'000);
            // The missing slash needs its own case: npos + 1 wraps to 0, so a plain "10" would
            // otherwise be read twice, as 10 posts in 10 seconds.
            const auto seconds = slash == std::string_view::npos
                                     ? std::nullopt
                                     : wholeNumber(value.substr(slash + 1), 1, 86400);
            if (!posts || !seconds) {
                return UsageError{"--rate is POSTS/SECONDS, such as 10/60, not \"" +
                                  std::string(value) + "\""};
            }
            settings.postsPerWindow = static_cast<std::size_t>(*posts);
            settings.postWindow = std::chrono::seconds(*seconds);
        } else if (argument == "--verifiers") {
            const auto count = wholeNumber(value, 1, 1024);
            if (!count) {
                return UsageError{"--verifiers is a number from 1 to 1024, not \"" +
                                  std::string(value) + "\""};
            }
            settings.verifiers = static_cast<std::size_t>(*count);
        } else if (argument == "--replay-cpu") {
            const auto seconds = wholeNumber(value, 1, 3600);
            if (!seconds) {
                return UsageError{"--replay-cpu is a number of seconds from 1 to 3600, not \"" +
                                  std::string(value) + "\""};
            }
            // The wall clock follows at three times this, but not below 60 seconds: 5 gives 60,
            // 100 gives 300.
            settings.replayLimits.cpu = std::chrono::seconds(*seconds);
            // A replay never waits: the wall clock only ends one that is stuck, with room for
            // a loaded machine.
            settings.replayLimits.wall = std::chrono::seconds(std::max(*seconds * 3, 60LL));
        } else {
            return UsageError{"unknown option " + std::string(argument)};
        }
    }
    // The workers are recognised before the database check, as they use none and must start even
    // where neither directory variable is set.
    if (words.size() == 1 && words[0] == "replay-worker") {
        return ReplayWorker{};
    }
    if (words.size() == 1 && words[0] == "graph-worker") {
        return GraphWorker{};
    }
    // Checked only after the loop, since --database may come anywhere on the line.
    if (database.empty()) {
        return UsageError{
            "neither XDG_DATA_HOME nor HOME is an absolute directory: give "
            "--database"};
    }
    if (words.empty()) {
        // Only this command carries the settings; list and remove take just the database, and
        // serving options given with them have no effect.
        return Serve{settings, database};
    }
    if (words[0] == "list" && words.size() == 1) {
        return ListEntries{database};
    }
    if (words[0] == "remove" && words.size() == 2) {
        // The range begins at 1, so "0" and "-3" are refused here without opening the database.
        const auto id = wholeNumber(words[1], 1, std::numeric_limits<std::int64_t>::max());
        if (!id) {
            return UsageError{"remove takes an entry's id, a whole number, not \"" +
                              std::string(words[1]) + "\""};
        }
        return RemoveEntry{database, *id};
    }
    return UsageError{"unknown command \"" + std::string(words[0]) +
                      "\" (the commands are list and remove ID)"};
}

// The defaults are written out by hand in this text, so a change to one in the code, such as the
// 20 seconds in ReplayLimits, has to be repeated here. The raw string keeps line breaks and spaces
// exactly as they stand.
std::string helpText() {
    return R"(Usage: varstapunto-records [OPTION]...            serve the world record table
       varstapunto-records [--database URL] list    list every entry
       varstapunto-records [--database URL] remove ID   remove an entry

A table of VARSTAPUNTO lifts, each one proved by replaying its key script.

  --port N           the port to serve on (default 8080; 0: one the system picks, printed)
  --address ADDR     the address to serve on (default 127.0.0.1)
  --database URL     sqlite:PATH (default sqlite:$XDG_DATA_HOME/varstapunto/records.sqlite)
                     or postgresql://USER@HOST/DATABASE (several servers may share it)
  --page DIR         serve the built page in DIR at /
  --rate POSTS/SECONDS   posts allowed from one address (default 10/60)
  --verifiers N      replays at once (default: the number of processors)
  --replay-cpu SECONDS   processor time of one replay (default 20)
  --forwarded        count posts by X-Forwarded-For's last address (behind a reverse proxy)
  --help             show this text and exit
  --version          show the version and exit

API:
  POST /api/lifts               a key script (text/plain, at most 256 KiB): 201 or 200
  GET  /api/records?limit=N&offset=M[&assisted=true]   the table, heaviest first
  GET  /api/lifts/ID            the lift's key script
  GET  /api/lifts/ID/graph.svg  its graph
)";
}

}  // namespace records
