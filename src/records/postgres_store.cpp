// The table in a PostgreSQL database, through libpqxx.

#include "records/postgres_store.h"

#include <pqxx/pqxx>
#include <stdexcept>

#include "records/connection_pool.h"
#include "records/table_queries.h"

namespace records {
namespace {

// The prepared statements' names.
constexpr const char* kStatements[][2] = {
    {"insert", kInsertEntry},  {"entry", kSelectEntry}, {"script_id", kSelectScriptId},
    {"script", kSelectScript}, {"list", kSelectList},   {"all", kSelectAll},
    {"delete", kDeleteEntry},
};

// Prepared statements belong to one database session, so each connection the pool opens has to
// prepare the whole set before it is lent out; a name missing here fails at its first
// exec_prepared.
std::unique_ptr<pqxx::connection> connect(const std::string& url) {
    auto connection = std::make_unique<pqxx::connection>(url);
    for (const auto& [name, sql] : kStatements) {
        connection->prepare(name, sql);
    }
    return connection;
}

// Reads the columns by position: id, weight, name, start record, assisted, submission time, rank.
// A query whose rows come here must select them in this order. A null in any of them makes as()
// throw.
Entry entryOfRow(const pqxx::row& row) {
    Entry entry;
    entry.id = row[0].as<std::int64_t>();
    entry.weight = row[1].as<int>();
    entry.name = row[2].as<std::string>();
    entry.startRecord = row[3].as<std::string>();
    entry.assisted = row[4].as<int>() != 0;
    entry.submittedMs = row[5].as<std::int64_t>();
    entry.rank = row[6].as<std::int64_t>();
    return entry;
}

// For queries by a key, where no row means no such entry; rows after the first are not looked at.
std::optional<Entry> firstEntry(const pqxx::result& rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    return entryOfRow(rows[0]);
}

// Each call borrows a connection of its own, because a pqxx connection must not be used by two
// threads at once. Transactions are locals of the callbacks or helpers, so they end before the
// connection returns to the pool.
class PostgresStore : public RecordStore {
    ConnectionPool<pqxx::connection> pool_;

    // Runs `call` on a borrowed connection; one that failed is closed, not given back.
    template <typename Call>
    auto use(Call call) {
        // Handed back by its destructor, after the return value has been built.
        auto connection = pool_.borrow();
        try {
            return call(*connection);
        } catch (...) {
            // This must come before the rethrow: otherwise unwinding would put the connection back
            // among the idle ones, and a later call could borrow a broken session. Every exception
            // counts, even a failed conversion of a column.
            connection.discard();
            throw;
        }
    }

  public:
    // The lambda keeps its own copy of the URL, as the pool opens further connections long after
    // this argument is gone.
    explicit PostgresStore(const std::string& url) : pool_([url] { return connect(url); }) {
        // The pool is still empty, so this opens a connection at once, and an unreachable database
        // fails here instead of at the first request.
        auto connection = pool_.borrow();
        pqxx::work work(*connection);
        // Servers that start together make the table once.
        work.exec("SELECT pg_advisory_xact_lock(7215309)");
        // Both statements run under the advisory lock, which PostgreSQL holds until the
        // transaction ends: a second server waits at the lock until the first one's table is
        // committed.
        work.exec(kCreatePostgresTable);
        work.exec(kCreateTableIndex);
        work.commit();
    }

    Insertion insert(const NewEntry& entry) override {
        return use([&](pqxx::connection& connection) -> Insertion {
            pqxx::work work(connection);
            const pqxx::result inserted = work.exec_prepared(
                "insert", entry.weight, entry.name, entry.startRecord, entry.assisted ? 1 : 0,
                entry.scriptSha256, entry.script, entry.submittedMs);
            // The commit returns once the entry is in the database's write-ahead log on disk.
            work.commit();
            // A returned row holds the new id; no row is taken to mean that the script is already
            // in the table. The commit has ended `work`, so the lookups below can open
            // transactions of their own on this connection. They read the entry back because its
            // rank comes from the select.
            if (!inserted.empty()) {
                return {*entryOn(connection, inserted[0][0].as<std::int64_t>()), true};
            }
            return {*scriptEntryOn(connection, entry.scriptSha256), false};
        });
    }

    std::optional<Entry> findByScript(const std::string& sha256) override {
        return use([&](pqxx::connection& connection) { return scriptEntryOn(connection, sha256); });
    }

    std::optional<Entry> find(std::int64_t id) override {
        return use([&](pqxx::connection& connection) { return entryOn(connection, id); });
    }

    std::optional<std::string> script(std::int64_t id) override {
        return use([&](pqxx::connection& connection) -> std::optional<std::string> {
            // A single read needs no transaction block, so a nontransaction spares the begin and
            // commit.
            pqxx::nontransaction work(connection);
            const pqxx::result rows = work.exec_prepared("script", id);
            if (rows.empty()) {
                return std::nullopt;
            }
            return rows[0][0].as<std::string>();
        });
    }

    std::vector<Entry> list(bool assisted, std::int64_t limit, std::int64_t offset) override {
        return use([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            // The flag is stored as an integer, hence 1 or 0 here as in insert.
            return entries(work.exec_prepared("list", assisted ? 1 : 0, limit, offset));
        });
    }

    std::vector<Entry> all() override {
        return use([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            return entries(work.exec_prepared("all"));
        });
    }

    bool remove(std::int64_t id) override {
        return use([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            const pqxx::result removed = work.exec_prepared("delete", id);
            work.commit();
            // The result keeps its row count after the commit. When two callers remove the same
            // id, one sees 1 and the other 0, so just one is told true.
            return removed.affected_rows() == 1;
        });
    }

  private:
    static std::vector<Entry> entries(const pqxx::result& rows) {
        std::vector<Entry> list;
        list.reserve(rows.size());
        for (const auto& row : rows) {
            list.push_back(entryOfRow(row));
        }
        return list;
    }
    static std::optional<Entry> entryOn(pqxx::connection& connection, std::int64_t id) {
        pqxx::nontransaction work(connection);
        return firstEntry(work.exec_prepared("entry", id));
    }
    // Goes from hash to id and from id to entry, so the ranked select is needed in one form only.
    // The two statements don't share a snapshot: an entry removed between them comes out as
    // nothing.
    static std::optional<Entry> scriptEntryOn(pqxx::connection& connection,
                                              const std::string& sha256) {
        pqxx::nontransaction work(connection);
        const pqxx::result rows = work.exec_prepared("script_id", sha256);
        if (rows.empty()) {
            return std::nullopt;
        }
        return firstEntry(work.exec_prepared("entry", rows[0][0].as<std::int64_t>()));
    }
};

}  // namespace

// Puts a plain lead before libpqxx's message for the administrator. Only failures while opening
// are reworded; those of later calls leave the store as libpqxx threw them.
std::unique_ptr<RecordStore> openPostgresStore(const std::string& url) {
    try {
        return std::make_unique<PostgresStore>(url);
    } catch (const pqxx::failure& failure) {
        throw std::runtime_error(std::string("cannot use the database: ") + failure.what());
    }
}

}  // namespace records
