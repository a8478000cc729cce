#pragma once

// The table in an SQLite file: write-ahead log, every commit synced to the disk before it
// returns.

#include <memory>
#include <string>

#include "records/record_store.h"

namespace records {

// Opens (and creates, with its directory) the database at `path`.
std::unique_ptr<RecordStore> openSqliteStore(const std::string& path);

}  // namespace records
