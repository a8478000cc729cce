#pragma once

// The table in a PostgreSQL database: one table that several servers share.

#include <memory>
#include <string>

#include "records/record_store.h"

namespace records {

// Connects to the database of `url` (a libpq connection URI) and makes the table when it is
// not there yet.
std::unique_ptr<RecordStore> openPostgresStore(const std::string& url);

}  // namespace records
