#pragma once

// The command line of varstapunto-records.

#include <cstdint>
#include <string>
#include <variant>

#include "records/server.h"

namespace records {

struct Serve {
    ServerSettings settings;
    std::string database;
};
struct ListEntries {
    std::string database;
};
struct RemoveEntry {
    std::string database;
    std::int64_t id = 0;
};
struct ReplayWorker {};
struct GraphWorker {};
struct HelpRequested {};
struct VersionRequested {};
struct UsageError {
    std::string message;
};

using Command = std::variant<Serve, ListEntries, RemoveEntry, ReplayWorker, GraphWorker,
                             HelpRequested, VersionRequested, UsageError>;

// `defaultDatabase` is the URL without --database.
Command parseCommand(int argc, char** argv, const std::string& defaultDatabase);
std::string helpText();

// sqlite:$XDG_DATA_HOME/varstapunto/records.sqlite ($HOME/.local/share when XDG_DATA_HOME is
// unset, empty or relative); empty when neither gives an absolute directory.
std::string defaultDatabaseUrl();

}  // namespace records
