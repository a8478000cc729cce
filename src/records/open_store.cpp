// The store a database URL names.

#include <stdexcept>

#include "records/postgres_store.h"
#include "records/record_store.h"
#include "records/sqlite_store.h"

namespace records {

std::unique_ptr<RecordStore> openStore(const std::string& url) {
    if (url.starts_with("sqlite:")) {
        // The scheme's seven characters come off and the rest is the path as written:
        // "sqlite:/srv/r.sqlite" gives "/srv/r.sqlite", and "sqlite:r.sqlite" the relative
        // "r.sqlite".
        const std::string path = url.substr(7);
        if (path.empty()) {
            throw std::runtime_error("the database URL sqlite:PATH needs a path");
        }
        return openSqliteStore(path);
    }
    // The URL goes on whole, scheme included, since libpq reads both spellings itself.
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return openPostgresStore(url);
    }
    throw std::runtime_error("a database URL is sqlite:PATH or postgresql://..., not \"" + url +
                             "\"");
}

}  // namespace records
