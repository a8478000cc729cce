// The table's order, ranks and pages, the same in SQLite and PostgreSQL.

#include <gtest/gtest.h>

#include <vector>

#include "records/record_store.h"
#include "test_databases.h"

namespace {

using records::NewEntry;
using records_testing::DatabaseKind;
using records_testing::EveryDatabase;

// The script and its hash are made from the name, so entries with different names count as
// different scripts. Every entry has the same submission time, so that time cannot settle the
// order of equal weights.
NewEntry entry(int weight, const std::string& name, bool assisted = false) {
    return NewEntry{weight,       name,          "100,\"Matti\",15707",
                    assisted,     "sha-" + name, "script of " + name,
                    1798770000000};
}

// Adds nothing to the base class; it gives these tests a suite name of their own, with
// `databaseUrl` set for each kind of database.
class RecordStore : public EveryDatabase {};

TEST_P(RecordStore, ListsHeaviestFirstTheEarlierOfEqualsFirstAndAssistedApart) {
    const auto store = records::openStore(databaseUrl);
    for (const auto& [weight, name, assisted] :
         std::vector<std::tuple<int, std::string, bool>>{{110, "a", false},
                                                         {150, "b", false},
                                                         {110, "c", false},
                                                         {900, "bot", true},
                                                         {120, "d", false},
                                                         {150, "e", false},
                                                         {400, "bot2", true}}) {
        ASSERT_TRUE(store->insert(entry(weight, name, assisted)).created);
    }
    // Joins name and rank, as in "b#1", so one comparison covers the order, the ranks and the
    // length of a list.
    const auto names = [](const std::vector<records::Entry>& list) {
        std::vector<std::string> result;
        result.reserve(list.size());
        for (const auto& e : list) {
            result.push_back(e.name + "#" + std::to_string(e.rank));
        }
        return result;
    };
    // Equal weights do not share a rank: b and e both have 150 kg and get 1 and 2, in the order
    // they were inserted. The assisted 900 and 400 kg take no place in this list.
    EXPECT_EQ(names(store->list(false, 100, 0)),
              (std::vector<std::string>{"b#1", "e#2", "d#3", "a#4", "c#5"}));
    EXPECT_EQ(names(store->list(false, 2, 2)), (std::vector<std::string>{"d#3", "a#4"}));
    // An offset equal to the list's length gives an empty page, not an error.
    EXPECT_EQ(names(store->list(false, 10, 5)), std::vector<std::string>{});
    EXPECT_EQ(names(store->list(true, 100, 0)), (std::vector<std::string>{"bot#1", "bot2#2"}));

    // An entry found alone has the rank of its place in its list.
    const auto c = store->findByScript("sha-c");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->rank, 5);
    EXPECT_EQ(store->find(c->id)->name, "c");
    EXPECT_EQ(store->script(c->id), "script of c");

    // Removed, it leaves the list and the ranks after it move up.
    const auto e = store->findByScript("sha-e");
    ASSERT_TRUE(store->remove(e->id));
    // remove() tells whether an entry was there, so a second call with the same id returns false.
    EXPECT_FALSE(store->remove(e->id));
    EXPECT_FALSE(store->find(e->id).has_value());
    EXPECT_EQ(names(store->list(false, 100, 0)),
              (std::vector<std::string>{"b#1", "d#2", "a#3", "c#4"}));
    // all() spans both lists: seven entries went in and one was removed, leaving four unassisted
    // and two assisted.
    EXPECT_EQ(store->all().size(), 6U);
}

TEST_P(RecordStore, TheSameScriptTwiceGivesTheFirstEntry) {
    const auto store = records::openStore(databaseUrl);
    const auto first = store->insert(entry(110, "a"));
    NewEntry again = entry(999, "someone else");
    // Only the hash now matches the first entry, while weight and name differ. The hash alone
    // decides that it is a repeat, and the stored entry is returned as it was, at 110 kg and not
    // 999.
    again.scriptSha256 = "sha-a";
    const auto second = store->insert(again);
    EXPECT_TRUE(first.created);
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.entry.id, first.entry.id);
    EXPECT_EQ(second.entry.weight, 110);
    EXPECT_EQ(store->all().size(), 1U);
}

TEST_P(RecordStore, KeepsNamesAndRecordsAsTheyWereGiven) {
    const auto store = records::openStore(databaseUrl);
    // Quotes and apostrophes would end a string in an SQL statement pieced together from text, and
    // the escaped bytes are UTF-8 characters of two and three bytes.
    const std::string name = "O\"Neil <script>alert('x')</script> \xC3\xA4\xE2\x96\x88";
    NewEntry given = entry(110, name);
    given.startRecord = "110,\"J\xC3\xA4\xC3\xA4karhu\",16777";
    const auto inserted = store->insert(given);
    // The entry is read back by its id, so the comparisons are with what the database holds and
    // not with what insert() returned.
    const auto found = store->find(inserted.entry.id);
    EXPECT_EQ(found->name, name);
    EXPECT_EQ(found->startRecord, given.startRecord);
    EXPECT_EQ(found->submittedMs, given.submittedMs);
}

TEST_P(RecordStore, ASecondStoreOnTheSameDatabaseSeesTheFirstsEntries) {
    const auto first = records::openStore(databaseUrl);
    // The second store is opened before the insert, so it can see the entry only by asking the
    // database again, not from something read on opening.
    const auto second = records::openStore(databaseUrl);
    first->insert(entry(110, "a"));
    ASSERT_EQ(second->list(false, 10, 0).size(), 1U);
    EXPECT_EQ(second->list(false, 10, 0)[0].name, "a");
}

INSTANTIATE_TEST_SUITE_P(, RecordStore,
                         testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         records_testing::kindName);

TEST(OpenStore, SaysWhatADatabaseUrlIs) {
    // An unknown scheme, a scheme with no path after it and a bare file name without a scheme are
    // all refused with an exception when the store is opened.
    for (const char* url : {"mysql://x", "sqlite:", "records.sqlite"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(records::openStore(url), std::runtime_error);
    }
}

}  // namespace
