#pragma once

// The table of verified lifts, as every database behind it keeps it: one row a lift, with the
// script it was proved by. Calls may come from many threads at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace records {

// What a verified lift adds to the table.
struct NewEntry {
    int weight = 0;                // kg, of the heaviest lift the replay won
    std::string name;              // on the play screen at that lift, UTF-8
    std::string startRecord;       // the record line the script started from, UTF-8
    bool assisted = false;         // its presses came faster or more evenly than a person presses
    std::string scriptSha256;      // hex, the script's identity
    std::string script;            // the script's text as it was posted
    std::int64_t submittedMs = 0;  // milliseconds since 1970, UTC
};

struct Entry {
    std::int64_t id = 0;
    int weight = 0;
    std::string name;
    std::string startRecord;
    bool assisted = false;
    std::int64_t submittedMs = 0;
    // Place in its own list (assisted lifts are listed apart): heaviest first, ties by the
    // earlier submission; from 1.
    std::int64_t rank = 0;
};

struct Insertion {
    Entry entry;
    bool created = false;  // false: the same script was already in the table
};

class RecordStore {
  public:
    virtual ~RecordStore() = default;
    // Adds the entry, or gives the one of the same script already there. Returns only once the
    // entry is durable.
    virtual Insertion insert(const NewEntry& entry) = 0;
    // The entry of the script whose SHA-256 is `sha256`, if there is one.
    virtual std::optional<Entry> findByScript(const std::string& sha256) = 0;
    virtual std::optional<Entry> find(std::int64_t id) = 0;
    virtual std::optional<std::string> script(std::int64_t id) = 0;
    // One list, heaviest first.
    virtual std::vector<Entry> list(bool assisted, std::int64_t limit, std::int64_t offset) = 0;
    // Both lists, in the order of their ids (for the administrator).
    virtual std::vector<Entry> all() = 0;
    // Whether there was such an entry.
    virtual bool remove(std::int64_t id) = 0;
};

// The store a database URL names: "sqlite:PATH" or "postgresql://..." (also "postgres://").
// Throws std::runtime_error saying what is wrong when it can't be opened.
std::unique_ptr<RecordStore> openStore(const std::string& url);

}  // namespace records
