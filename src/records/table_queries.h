#pragma once

// The table's statements, the same for every database: parameters are numbered ($1, $2, ...:
// PostgreSQL's form; SQLite takes them as ?1, ?2, ...). Both lists, the assisted and the
// other, are heaviest first and, at the same weight, the earlier entry (the smaller id) first.

namespace records {

inline constexpr const char* kCreateSqliteTable =
    "CREATE TABLE IF NOT EXISTS lifts ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " weight INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " start_record TEXT NOT NULL,"
    " assisted INTEGER NOT NULL,"
    " script_sha256 TEXT NOT NULL UNIQUE,"
    " script TEXT NOT NULL,"
    " submitted_ms INTEGER NOT NULL)";

inline constexpr const char* kCreatePostgresTable =
    "CREATE TABLE IF NOT EXISTS lifts ("
    " id BIGSERIAL PRIMARY KEY,"
    " weight INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " start_record TEXT NOT NULL,"
    " assisted INTEGER NOT NULL,"
    " script_sha256 TEXT NOT NULL UNIQUE,"
    " script TEXT NOT NULL,"
    " submitted_ms BIGINT NOT NULL)";

// The order of both lists, and what a rank counts.
inline constexpr const char* kCreateTableIndex =
    "CREATE INDEX IF NOT EXISTS lifts_in_order ON lifts (assisted, weight DESC, id)";

// An entry's columns: id, weight, name, start_record, assisted, submitted_ms, rank.
#define RECORDS_ENTRY_COLUMNS                                                                  \
    "l.id, l.weight, l.name, l.start_record, l.assisted, l.submitted_ms,"                      \
    " (SELECT COUNT(*) FROM lifts AS o WHERE o.assisted = l.assisted AND (o.weight > l.weight" \
    " OR (o.weight = l.weight AND o.id < l.id))) + 1"

inline constexpr const char* kInsertEntry =
    "INSERT INTO lifts (weight, name, start_record, assisted, script_sha256, script,"
    " submitted_ms) VALUES ($1, $2, $3, $4, $5, $6, $7)"
    " ON CONFLICT (script_sha256) DO NOTHING RETURNING id";

inline constexpr const char* kSelectEntry =
    "SELECT " RECORDS_ENTRY_COLUMNS " FROM lifts AS l WHERE l.id = $1";

inline constexpr const char* kSelectScriptId = "SELECT id FROM lifts WHERE script_sha256 = $1";

inline constexpr const char* kSelectScript = "SELECT script FROM lifts WHERE id = $1";

// One page of a list ($1: assisted, $2: limit, $3: offset), ranked from the offset on.
inline constexpr const char* kSelectList =
    "SELECT id, weight, name, start_record, assisted, submitted_ms,"
    " $3 + ROW_NUMBER() OVER (ORDER BY weight DESC, id)"
    " FROM (SELECT * FROM lifts WHERE assisted = $1 ORDER BY weight DESC, id"
    " LIMIT $2 OFFSET $3) AS page ORDER BY weight DESC, id";

inline constexpr const char* kSelectAll =
    "SELECT " RECORDS_ENTRY_COLUMNS " FROM lifts AS l ORDER BY l.id";

inline constexpr const char* kDeleteEntry = "DELETE FROM lifts WHERE id = $1";

#undef RECORDS_ENTRY_COLUMNS

}  // namespace records
