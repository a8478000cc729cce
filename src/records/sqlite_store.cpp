// The table in an SQLite file.

#include "records/sqlite_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "records/connection_pool.h"
#include "records/table_queries.h"

namespace records {
namespace {

// Keeps the lift table in an SQLite file, reached through a pool of connections that each make
// sure the schema exists and cache their own prepared statements. A store operation borrows a
// connection, binds and steps a query through a Run, and copies the rows out before the Run resets
// the statement. Ranks are not stored: the queries compute them whenever an entry is read. The
// unique script hash lets a repeated insert find the existing row instead of adding one. SQLite
// failures are thrown as std::runtime_error with SQLite's own message.
class Statement;

// One connection with the table's statements prepared on it.
class Connection {
  public:
    explicit Connection(const std::string& path) {
        // NOMUTEX turns off SQLite's locking inside the connection, so only one thread at a time
        // may use it; borrowing from the pool provides for that.
        const int opened = sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (opened != SQLITE_OK) {
            // SQLite usually leaves a handle even when opening fails, and the message belongs to
            // it, so it is read before the close. The close is needed here because a constructor
            // that throws runs no destructor.
            const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the database " + path + ": " + why);
        }
        // Writers of other connections and processes wait for each other instead of failing.
        sqlite3_busy_timeout(db_, 10000);
        // With a write-ahead log, readers go on while another connection writes. It comes after
        // the busy timeout, as the switch itself may have to wait for a lock.
        execute("PRAGMA journal_mode=WAL");
        // A commit returns once it is on the disk: an answered entry survives a kill or a crash.
        execute("PRAGMA synchronous=FULL");
        // Run by each new connection; IF NOT EXISTS makes it harmless once the table is there. The
        // table must precede the index that names it.
        execute(kCreateSqliteTable);
        execute(kCreateTableIndex);
    }
    ~Connection() {
        statements_.clear();  // a connection with statements left open would not close
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is SQLite's allocation, so it is copied before being freed; freeing null
            // is allowed.
            const std::string why = error != nullptr ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw std::runtime_error("database: " + why);
        }
    }

    // The statement for `sql`, prepared once on this connection.
    sqlite3_stmt* prepared(const char* sql) {
        for (auto& [text, statement] : statements_) {
            // Compares addresses, not characters. Callers must pass the constants of
            // table_queries.h: a text built at run time would miss the cache, and its pointer
            // would be kept after the text was gone.
            if (text == sql) {
                return statement.get();
            }
        }
        sqlite3_stmt* statement = nullptr;
        // SQLite's numbered parameters are ?1, ?2, ...
        std::string text(sql);
        for (char& c : text) {
            // Replaces each dollar sign in the text, "$2" becoming "?2", so a query cannot use
            // that character for anything else.
            c = c == '$' ? '?' : c;
        }
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_));
        }
        // Keyed by the caller's pointer, since the rewritten text dies with this call. The cache
        // owns the statement; the caller gets a plain pointer and must not finalize it.
        statements_.emplace_back(sql, StatementHandle(statement));
        return statement;
    }

    sqlite3* db() const { return db_; }

  private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using StatementHandle = std::unique_ptr<sqlite3_stmt, Finalize>;
    sqlite3* db_ = nullptr;
    std::vector<std::pair<const char*, StatementHandle>> statements_;
};

// One run of a prepared statement: parameters bound from 1, rows stepped, reset at the end.
class Run {
  public:
    // The statement is shared through the cache, so two Runs of the same query must not be alive
    // on one connection: they would move the same cursor.
    Run(Connection& connection, const char* sql)
        : connection_(connection), statement_(connection.prepared(sql)) {}
    ~Run() {
        // Ends a query that was not stepped to its end, which would otherwise keep its read
        // snapshot open while the connection sits in the pool. A reset keeps the bound values, so
        // they are cleared separately.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Run& bind(std::int64_t value) {
        // Incremented before use, because SQLite counts parameters from 1: the calls must follow
        // the order $1, $2 and so on.
        check(sqlite3_bind_int64(statement_, ++parameter_, value));
        return *this;
    }
    Run& bind(const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive the
        // call.
        check(sqlite3_bind_text(statement_, ++parameter_, value.data(),
                                static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // Whether there is a row to read.
    bool step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(connection_.db()));
        }
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        // The text is fetched before its byte count, as fetching may convert the value and change
        // its length. A NULL column reads as an empty string.
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes != nullptr
                   ? std::string(reinterpret_cast<const char*>(bytes),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                   : std::string();
    }
    // Counts the rows of the connection's latest write, so it must be read before another
    // statement writes.
    int changes() const { return sqlite3_changes(connection_.db()); }

  private:
    void check(int result) const {
        if (result != SQLITE_OK) {
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(connection_.db()));
        }
    }
    Connection& connection_;
    sqlite3_stmt* statement_;
    int parameter_ = 0;
};

// The columns of kEntryColumns.
Entry entryOfRun(const Run& row) {
    Entry entry;
    // Columns are read by position: every query passed through here has to select these seven in
    // this order, including the list query, which spells them out itself.
    entry.id = row.integer(0);
    entry.weight = static_cast<int>(row.integer(1));
    entry.name = row.text(2);
    entry.startRecord = row.text(3);
    entry.assisted = row.integer(4) != 0;
    entry.submittedMs = row.integer(5);
    entry.rank = row.integer(6);
    return entry;
}

class SqliteStore : public RecordStore {
  public:
    // The path is captured by value because the pool keeps the function and may open connections
    // after this constructor has returned.
    explicit SqliteStore(const std::string& path)
        : pool_([path] { return std::make_unique<Connection>(path); }) {
        pool_.borrow();  // opened once now, so that a bad path fails at the start
    }

    Insertion insert(const NewEntry& entry) override {
        auto connection = pool_.borrow();
        {
            Run run(*connection, kInsertEntry);
            run.bind(entry.weight)
                .bind(entry.name)
                .bind(entry.startRecord)
                .bind(entry.assisted ? 1 : 0)
                .bind(entry.scriptSha256)
                .bind(entry.script)
                .bind(entry.submittedMs);
            // A script hash already in the table makes the insert do nothing and return no row,
            // which leads to the lookup at the end.
            if (run.step()) {  // a row for the id of a new entry
                const std::int64_t id = run.integer(0);
                // Steps on to the end so that the insert is committed before the entry is
                // reported; a commit that fails throws here, whereas the reset in the destructor
                // would ignore it.
                run.step();
                // Read back from the table, because the rank exists only as a computed column.
                return {*findOn(*connection, id), true};
            }
        }
        // Gives the entry as first stored, with its own id and time, not the values just passed
        // in.
        return {*scriptEntryOn(*connection, entry.scriptSha256), false};
    }

    std::optional<Entry> findByScript(const std::string& sha256) override {
        auto connection = pool_.borrow();
        return scriptEntryOn(*connection, sha256);
    }

    std::optional<Entry> find(std::int64_t id) override {
        auto connection = pool_.borrow();
        return findOn(*connection, id);
    }

    std::optional<std::string> script(std::int64_t id) override {
        auto connection = pool_.borrow();
        Run run(*connection, kSelectScript);
        run.bind(id);
        if (!run.step()) {
            return std::nullopt;
        }
        return run.text(0);
    }

    std::vector<Entry> list(bool assisted, std::int64_t limit, std::int64_t offset) override {
        auto connection = pool_.borrow();
        Run run(*connection, kSelectList);
        // The rank is the offset plus the row number in the page: at offset 100 the first row has
        // rank 101. An offset past the end gives an empty list.
        run.bind(assisted ? 1 : 0).bind(limit).bind(offset);
        std::vector<Entry> entries;
        while (run.step()) {
            entries.push_back(entryOfRun(run));
        }
        return entries;
    }

    std::vector<Entry> all() override {
        auto connection = pool_.borrow();
        // Both the assisted and the other lifts, in order of id and not of weight.
        Run run(*connection, kSelectAll);
        std::vector<Entry> entries;
        while (run.step()) {
            entries.push_back(entryOfRun(run));
        }
        return entries;
    }

    bool remove(std::int64_t id) override {
        auto connection = pool_.borrow();
        Run run(*connection, kDeleteEntry);
        run.bind(id);
        run.step();
        // One changed row means that the id existed; an unknown id changes none and gives false.
        return run.changes() == 1;
    }

  private:
    // The rank counts the better entries of the same list and adds 1: with two heavier lifts and
    // one earlier lift of equal weight it is 4.
    static std::optional<Entry> findOn(Connection& connection, std::int64_t id) {
        Run run(connection, kSelectEntry);
        run.bind(id);
        if (!run.step()) {
            return std::nullopt;
        }
        return entryOfRun(run);
    }
    static std::optional<Entry> scriptEntryOn(Connection& connection, const std::string& sha256) {
        std::int64_t id = 0;
        {
            // The inner block resets this query before findOn starts the next one on the same
            // connection.
            Run run(connection, kSelectScriptId);
            run.bind(sha256);
            if (!run.step()) {
                return std::nullopt;
            }
            id = run.integer(0);
        }
        return findOn(connection, id);
    }

    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<RecordStore> openSqliteStore(const std::string& path) {
    const std::filesystem::path file(path);
    // A bare file name has no directory to make. An existing directory is no error.
    if (file.has_parent_path()) {
        std::error_code failed;
        std::filesystem::create_directories(file.parent_path(), failed);
        if (failed) {
            throw std::runtime_error("cannot make the directory " + file.parent_path().string() +
                                     ": " + failed.message());
        }
    }
    return std::make_unique<SqliteStore>(path);
}

}  // namespace records
