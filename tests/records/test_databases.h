#pragma once

// The databases the table's tests run against: a real SQLite file in a scratch directory,
// and a real PostgreSQL cluster made for the test program.

#include <gtest/gtest.h>

#include <memory>
#include <pqxx/pqxx>
#include <string>

#include "support/scratch_directory.h"
#include "throwaway_postgres.h"

namespace records_testing {

enum class DatabaseKind { Sqlite, Postgres };

inline std::string kindName(const testing::TestParamInfo<DatabaseKind>& info) {
    return info.param == DatabaseKind::Sqlite ? "Sqlite" : "Postgres";
}

// One cluster for the whole test program, started at its first use.
inline ThrowawayPostgres* sharedPostgres(std::string& why) {
    static std::string reason;
    static const std::unique_ptr<ThrowawayPostgres> cluster = ThrowawayPostgres::start(reason);
    why = reason;
    return cluster.get();
}

// The cluster's table dropped: its tests start from nothing.
inline void emptyTable(const std::string& url) {
    pqxx::connection connection(url);
    pqxx::work work(connection);
    work.exec("DROP TABLE IF EXISTS lifts");
    work.commit();
}

// A fixture with an empty table of the test's kind: `databaseUrl` names it.
class EveryDatabase : public testing::TestWithParam<DatabaseKind> {
  protected:
    void SetUp() override {
        if (GetParam() == DatabaseKind::Sqlite) {
            databaseUrl = "sqlite:" + (scratch_.path() / "table" / "records.sqlite").string();
            return;
        }
        std::string why;
        ThrowawayPostgres* cluster = sharedPostgres(why);
        if (cluster == nullptr) {
            GTEST_SKIP() << "no PostgreSQL for this test: " << why;
        }
        databaseUrl = cluster->url();
        emptyTable(databaseUrl);
    }

    testing_support::ScratchDirectory scratch_;
    std::string databaseUrl;
};

}  // namespace records_testing
