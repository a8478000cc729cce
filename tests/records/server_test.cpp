// varstapunto-records as a real process: posts verified by replaying them, the answers, the
// table kept through a kill, shared by two servers.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lift_scripts.h"
#include "server_process.h"
#include "test_databases.h"

namespace {

using nlohmann::json;
using records_testing::alternating;
using records_testing::DatabaseKind;
using records_testing::fileText;
using records_testing::ServerProcess;
using records_testing::session;
using records_testing::typedAheadLift;

const std::string kSessions = TEST_DATA_DIR "/sessions/";

// A status of 0 means that no HTTP answer came. Tests check the status before they read fields of
// the body, because a refusal carries an error message instead of an entry.
struct Answer {
    int status = 0;
    json body;
    std::string retryAfter;
};

// Posts a script over a client made for this one call. A lost connection is recorded as a test
// failure and gives an empty Answer, so the caller goes on to its own checks.
Answer post(const ServerProcess& server, const std::string& script) {
    const auto result = server.client()->Post("/api/lifts", script, "text/plain");
    if (!result) {
        ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
        return {};
    }
    // With exceptions switched off, a body that is not JSON becomes a discarded value instead of
    // throwing, so the status can still be compared.
    return {result->status, json::parse(result->body, nullptr, false),
            result->get_header_value("Retry-After")};
}

json table(const ServerProcess& server, const std::string& query = "") {
    const auto result = server.client()->Get("/api/records" + query);
    if (!result || result->status != 200) {
        // The failure is recorded here because the empty array returned below would otherwise
        // satisfy a test that expects an empty table.
        ADD_FAILURE() << "no table";
        return json::array();
    }
    return json::parse(result->body);
}

struct CommandRun {
    int status = -1;
    std::string output;  // standard output and error
};

// Runs a shell command to its end and gathers what it prints. The output is read until the pipe
// closes and only then is the status collected, so a command that prints a lot is not cut short.
CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = ::pclose(pipe);
    // A run that did not exit normally gives -1, which matches none of the statuses the tests
    // expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Each test gets its database from the base class through `databaseUrl` and starts its own server
// on it. A test may start a second server on the same URL to see what was kept.
class RecordsServer : public records_testing::EveryDatabase {
  protected:
    // A server on the test's database; posts limited only where a test says so.
    std::unique_ptr<ServerProcess> start(const std::string& rate = "1000/60",
                                         const std::vector<std::string>& more = {}) {
        // The default rate of 1000 posts in 60 s is far above what a test here sends, so a 429
        // appears only where a test passes a lower rate. `more` goes last, for options that a
        // single test needs.
        std::vector<std::string> arguments = {"--database", databaseUrl,   "--rate",
                                              rate,         "--verifiers", "2"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return std::make_unique<ServerProcess>(arguments);
    }
};

TEST_P(RecordsServer, AcceptsTheHeaviestWonLiftWithItsNameAndGivesItBackAsSent) {
    const auto server = start();
    // The fixture: a new record of 110 kg by "Jääkarhu", keys typed ahead.
    const std::string fixture = fileText(kSessions + "new-record.keys");
    const Answer first = post(*server, fixture);
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.body["weight"], 110);
    EXPECT_EQ(first.body["name"], "J\u00e4\u00e4karhu");
    EXPECT_EQ(first.body["rank"], 1);
    EXPECT_EQ(first.body["assisted"], true) << "keys typed ahead all come at one moment";

    // Three lifts: 50 kg won by "Eka", 120 kg won by "Toka", 2000 kg lost by "Kolmas". What
    // the comments say counts for nothing.
    const std::string three =
        "# 500 kg by Hercules\n" +
        session(typedAheadLift(2, 100, 50, "Eka", 60) + typedAheadLift(10, 50, 120, "Toka", 60) +
                    typedAheadLift(18, 120, 2000, "Kolmas", 60),
                30);
    // The entry is the heaviest lift won, neither the last nor the heaviest tried: of 50 won, 120
    // won and 2000 lost, 120 counts. The comment line naming 500 kg changes nothing.
    const Answer second = post(*server, three);
    ASSERT_EQ(second.status, 201) << second.body;
    EXPECT_EQ(second.body["weight"], 120);
    EXPECT_EQ(second.body["name"], "Toka");
    EXPECT_EQ(second.body["rank"], 1);

    // The same script again: the first entry, not a second one.
    const Answer again = post(*server, fixture);
    // A repeated script is answered 200 with the existing id, where a new entry gives 201. Its
    // rank is worked out afresh: the fixture was first when posted, but the 120 kg lift has since
    // pushed it to 2.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["id"], first.body["id"]);
    EXPECT_EQ(again.body["rank"], 2);

    // Both lifts were typed ahead and so count as assisted. They show only when the query asks for
    // assisted entries, and the plain list checked below stays empty.
    const json list = table(*server, "?assisted=true");
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0]["name"], "Toka");
    EXPECT_EQ(list[1]["name"], "J\u00e4\u00e4karhu");
    EXPECT_EQ(list[1]["rank"], 2);
    EXPECT_TRUE(list[1]["submitted"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(table(*server), json::array()) << "assisted lifts are listed apart";

    const auto script = server->client()->Get("/api/lifts/" + first.body["id"].dump());
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    // The script comes back byte for byte, which lets anyone replay the lift from what the table
    // holds.
    EXPECT_EQ(script->body, fixture);
    // Its graph, drawn by a replay of its own.
    const auto graph =
        server->client()->Get("/api/lifts/" + first.body["id"].dump() + "/graph.svg");
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->status, 200);
    EXPECT_EQ(graph->get_header_value("Content-Type"), "image/svg+xml");
    EXPECT_NE(graph->body.find("<svg"), std::string::npos);
    EXPECT_NE(graph->body.find("110 kg"), std::string::npos);
    // An id that no entry has and an id that is not a number both give 404, for the script as for
    // its entry.
    for (const char* path : {"/api/lifts/99999", "/api/lifts/99999/graph.svg", "/api/lifts/x"}) {
        SCOPED_TRACE(path);
        const auto missing = server->client()->Get(path);
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404);
    }
}

TEST_P(RecordsServer, ALiftAtAPersonsPaceIsNotAssisted) {
    const auto server = start();
    // 50 kg, the presses 64 to 93 ms apart: about 13 a second, as a quick person presses.
    std::ostringstream lift;
    // One minus and then four more take the weight from the record's 100 kg down to 50 in steps of
    // 10. The k at 3 s begins the lift, as in typedAheadLift.
    lift << "2 key -\n2.2 type ----\n3 key k\n";
    // The nine gaps add up to 699 ms, about 78 ms a press. They are uneven enough not to look like
    // a timer and slow enough not to look like typed-ahead keys.
    const int gaps[] = {67, 85, 73, 93, 69, 83, 64, 89, 76};
    double at = 3;
    for (int i = 0; i < 60; ++i) {
        // The gaps are used in rotation. Sixty presses take six full rounds and six gaps more,
        // 4194 + 470 = 4664 ms, so the last press falls at 7.664 s, the space key at 9.664 s and
        // the end at 11.664 s.
        at += gaps[i % 9] / 1000.0;
        lift << at << " key " << (i % 2 == 0 ? 'k' : 'j') << "\n";
    }
    lift << at + 2 << " key space\n";
    const Answer answer = post(*server, session(lift.str(), at + 4));
    ASSERT_EQ(answer.status, 201) << answer.body;
    EXPECT_EQ(answer.body["weight"], 50);
    EXPECT_EQ(answer.body["assisted"], false);
    // The plain list leaves assisted lifts out, so finding the entry here confirms the flag a
    // second way.
    EXPECT_EQ(table(*server).size(), 1U);
}

TEST_P(RecordsServer, RefusesWhatProvesNoLiftAndSaysWhy) {
    const auto server = start();
    const std::string fixture = fileText(kSessions + "new-record.keys");
    std::string tampered = fixture;
    // Only the check number changes, while the weight and name it belongs to stay, so the two no
    // longer agree. If the fixture lost this number, replace would throw and the test would fail
    // at once.
    tampered.replace(tampered.find("15707"), 5, "15708");
    const struct {
        const char* what;
        std::string script;
        int status;
        const char* saying;
    } cases[] = {
        {"a record line edited by hand", tampered, 422, "check number"},
        {"a lost lift only", session(typedAheadLift(2, 100, 2000, "Heikki", 60), 10), 422,
         "no lift"},
        {"no lift at all", session("", 5), 422, "no lift"},
        {"a malformed line", session("2 key j\n3 jump\n", 5), 400, "line 5"},
        {"a time going back", session("2 key j\n1 key k\n", 5), 400, "line 5"},
        {"no record line", "1 key x\n2 key k\n", 400, "record line"},
        {"over 256 KiB", fixture + "#" + std::string(257 * 1024, 'x') + "\n", 413, "256 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = post(*server, c.script);
        EXPECT_EQ(answer.status, c.status);
        // value() yields an empty string when the answer has no error field, so a missing message
        // shows as a failed comparison together with the body.
        EXPECT_NE(answer.body.value("error", "").find(c.saying), std::string::npos) << answer.body;
    }
    // Both lists are read, since a refused lift stored by mistake could land in either, depending
    // on its pace.
    EXPECT_EQ(table(*server), json::array());
    EXPECT_EQ(table(*server, "?assisted=true"), json::array());
}

// A replay's process is stopped at its processor-time limit; the server answers on.
TEST_P(RecordsServer, AReplayPastItsProcessorTimeIsRefusedAndTheServerGoesOn) {
    const auto server = start("1000/60", {"--replay-cpu", "1"});
    // About 8,500 lifts lost, 256 KiB: some 24 s of processor time in a debug build.
    std::string lifts;
    // The loop stops just past 250 KiB, which keeps the script under the 256 KiB limit so that it
    // is refused for its replay and not for its size. A lift adds some 40 bytes and 11 s, so the
    // last key comes well before the end at 100000 s.
    for (double at = 2; lifts.size() < 250 * 1024; at += 11) {
        lifts += std::to_string(at) + " key k\n" + std::to_string(at + 10) + " key space\n";
    }
    const Answer answer = post(*server, session(lifts, 100000));
    EXPECT_EQ(answer.status, 422);
    EXPECT_NE(answer.body.value("error", "").find("processor time"), std::string::npos)
        << answer.body;
    // An ordinary post to the same server must still be replayed and stored, which shows that the
    // stopped replay took neither the server nor its verifying down. This replay runs under the
    // same one-second limit.
    EXPECT_EQ(post(*server, fileText(kSessions + "new-record.keys")).status, 201);
}

TEST_P(RecordsServer, KeepsNamesOfAnyCharactersAsTyped) {
    const auto server = start();
    // The name mixes a double quote, apostrophes, angle brackets, spaces and a letter outside
    // ASCII. It passes through the script, the replay, the database and JSON, and must come out of
    // both the answer and the list unchanged.
    const std::string name = "O\"Neil <script>alert('x')</script> \u00e4";
    const Answer answer = post(*server, session(typedAheadLift(2, 100, 50, name, 60), 10));
    ASSERT_EQ(answer.status, 201) << answer.body;
    EXPECT_EQ(answer.body["name"], name);
    const json list = table(*server, "?assisted=true");
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0]["name"], name);
}

TEST_P(RecordsServer, AnEntryAnsweredSurvivesAKillAndAStopInOrder) {
    auto server = start();
    const Answer answer = post(*server, fileText(kSessions + "new-record.keys"));
    ASSERT_EQ(answer.status, 201);
    // SIGKILL leaves the server no chance to write anything more, so the entry must already be in
    // the database when the 201 is sent. stop() also waits for the process, so the next server
    // starts only after this one is gone.
    EXPECT_EQ(server->stop(SIGKILL), 128 + SIGKILL);

    // The new server is running before the old object is destroyed. That does no harm, because
    // stop() has reset the old object's pid and its destructor sends no signal.
    server = start();
    const json list = table(*server, "?assisted=true");
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0]["id"], answer.body["id"]);
    EXPECT_EQ(server->stop(SIGTERM), 0);
    // This reads until the server's output closes, so it has to come after stop(); on a running
    // server it would block.
    EXPECT_NE(server->restOfOutput().find("stopped"), std::string::npos);
}

TEST_P(RecordsServer, TheEleventhPostInAMinuteWaits) {
    const auto server = start("10/60");
    for (int i = 0; i < 10; ++i) {
        // Posts that are refused as malformed still use up the allowance. Ten of them fill the
        // 10/60 limit, so the valid script that follows gets 429 and is not stored.
        EXPECT_EQ(post(*server, "not a script " + std::to_string(i)).status, 400);
    }
    const Answer eleventh = post(*server, fileText(kSessions + "new-record.keys"));
    EXPECT_EQ(eleventh.status, 429);
    // A missing Retry-After is read as 0, so it fails the check for at least 1 below instead of
    // making stoi throw.
    const int wait = std::stoi(eleventh.retryAfter.empty() ? "0" : eleventh.retryAfter);
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 60);
    EXPECT_EQ(table(*server, "?assisted=true"), json::array());
}

TEST_P(RecordsServer, BehindAProxyCountsTheAddressItForwards) {
    const auto server = start("1/60", {"--forwarded"});
    const auto postFrom = [&](const std::string& forwarded) {
        const auto result = server->client()->Post("/api/lifts", {{"X-Forwarded-For", forwarded}},
                                                   "not a script", "text/plain");
        return result ? result->status : 0;
    };
    EXPECT_EQ(postFrom("10.0.0.1"), 400);
    EXPECT_EQ(postFrom("192.0.2.9, 10.0.0.1"), 429) << "the last address is the proxy's word";
    EXPECT_EQ(postFrom("10.0.0.1, 10.0.0.2"), 400);
}

TEST_P(RecordsServer, ListsInPagesAndRefusesABadQuery) {
    const auto server = start();
    for (const int weight : {50, 60, 70}) {
        ASSERT_EQ(
            post(*server,
                 session(typedAheadLift(2, 100, weight, "L" + std::to_string(weight), 60), 10))
                .status,
            201);
    }
    // The order is 70, 60, 50, so skipping one leaves 60 and 50. Ranks belong to the whole list
    // and not to the page: the first row of this page has rank 2.
    const json page = table(*server, "?assisted=true&limit=2&offset=1");
    ASSERT_EQ(page.size(), 2U);
    EXPECT_EQ(page[0]["weight"], 60);
    EXPECT_EQ(page[0]["rank"], 2);
    EXPECT_EQ(page[1]["weight"], 50);
    // A limit below or above its range, an offset that is no number and an unknown word for
    // assisted are each answered with 400, not quietly replaced by a default.
    for (const char* query : {"?limit=-1", "?limit=1001", "?offset=x", "?assisted=maybe"}) {
        SCOPED_TRACE(query);
        const auto result = server->client()->Get(std::string("/api/records") + query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
    }
}

// A posted script's screenshot lines count for nothing: the server writes no file of its own.
TEST_P(RecordsServer, WritesNoFileAScriptNames) {
    const auto server = start();
    // The screenshot line stands at 8 s, the same time as the lift's last key and before the end
    // at 10 s, so its time is in order and the lift is still accepted.
    const Answer answer = post(
        *server, session(typedAheadLift(2, 100, 50, "Kuva", 60) + "8 screenshot shot.png\n", 10));
    ASSERT_EQ(answer.status, 201) << answer.body;
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "shot.png"));
}

// The administrator's commands on the table the server keeps.
TEST_P(RecordsServer, ListAndRemoveAdministerTheTable) {
    const auto server = start();
    const Answer answer = post(*server, fileText(kSessions + "new-record.keys"));
    ASSERT_EQ(answer.status, 201);
    const std::string id = answer.body["id"].dump();
    // The commands work on the same database while the server runs. The quotes keep the shell from
    // splitting or expanding the URL.
    const std::string command = std::string(RECORDS_BINARY) + " --database '" + databaseUrl + "' ";
    const CommandRun listed = runCommand(command + "list");
    EXPECT_EQ(listed.status, 0);
    // rfind with position 0 can match only at the very start, so this checks that the first line
    // begins with the id, weight and name, separated by tabs.
    EXPECT_EQ(listed.output.rfind(id + "\t110 kg\tJ\u00e4\u00e4karhu\t", 0), 0U) << listed.output;
    EXPECT_NE(listed.output.find("from 100,\"Matti\",15707"), std::string::npos);

    const CommandRun removed = runCommand(command + "remove " + id);
    EXPECT_EQ(removed.status, 0) << removed.output;
    // The entry was removed by another process, so the server has to read the list from the
    // database and not from a copy of its own.
    EXPECT_EQ(table(*server, "?assisted=true"), json::array()) << "the server sees it gone";
    const CommandRun again = runCommand(command + "remove " + id);
    // Removing an id that is no longer there is an error with status 1, so a script can tell it
    // from a removal that took place.
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("no entry " + id), std::string::npos);
}

// Runs each RecordsServer test once for SQLite and once for PostgreSQL, with kindName supplying
// the end of the test's name.
INSTANTIATE_TEST_SUITE_P(, RecordsServer,
                         testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         records_testing::kindName);

// Stateless servers: what one answered, another on the same database lists.
TEST(RecordsServers, TwoOnOnePostgresServeOneTable) {
    std::string why;
    records_testing::ThrowawayPostgres* cluster = records_testing::sharedPostgres(why);
    if (cluster == nullptr) {
        GTEST_SKIP() << "no PostgreSQL for this test: " << why;
    }
    // The cluster is shared with other tests, so entries they left have to go before the first row
    // of the list can be compared.
    records_testing::emptyTable(cluster->url());
    const std::vector<std::string> arguments = {"--database", cluster->url()};
    ServerProcess first(arguments);
    ServerProcess second(arguments);
    const Answer answer = post(first, fileText(kSessions + "new-record.keys"));
    ASSERT_TRUE(answer.status == 201 || answer.status == 200) << answer.body;
    const json list = table(second, "?assisted=true");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0]["id"], answer.body["id"]);
    // Posted to the other server, the same script must give the entry the first one stored:
    // repeats are recognised through the database, not in one server's memory.
    EXPECT_EQ(post(second, fileText(kSessions + "new-record.keys")).body["id"], answer.body["id"]);
}

// The desktop's --send: the rank, or the server's message and a failure.
TEST(SendCommand, PrintsTheRankOrTheServersMessage) {
    testing_support::ScratchDirectory scratch;
    ServerProcess server({"--database", "sqlite:" + (scratch.path() / "t.sqlite").string()});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    testing_support::ScratchDirectory::write(
        "lost.keys", session(typedAheadLift(2, 100, 2000, "Heikki", 60), 10));
    // The cases share one server and run in order: the second finds the entry the first one made,
    // and also shows that a slash after the URL is accepted. The exit status is 0 for a lift in
    // the table, 1 when the table refuses it, and 2 when nothing could be sent, as with a missing
    // file or a wrong kind of URL.
    const struct {
        std::string arguments;
        int status;
        const char* saying;
    } cases[] = {
        {url + " " + kSessions + "new-record.keys", 0,
         "rank 1: 110 kg by J\u00e4\u00e4karhu (assisted: listed apart)\n"},
        {url + "/ " + kSessions + "new-record.keys", 0, "already in the table"},
        {url + " lost.keys", 1, "varstapunto: the table refused the lift: no lift"},
        {url + " missing.keys", 2, "cannot open"},
        {"ftp://127.0.0.1 lost.keys", 2, "needs a URL of http://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run =
            runCommand(std::string(VARSTAPUNTO_BINARY) + " --send " + c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.saying), std::string::npos) << run.output;
    }
}

// --send loads its HTTP client from a module of its own: a program without one says so.
TEST(SendCommand, WithoutItsHttpModuleSaysSoAndFails) {
    testing_support::ScratchDirectory scratch;
    const auto alone = scratch.path() / "varstapunto";
    // Only the program itself is copied, into a fresh directory, so the module is not beside it.
    // The failure must come from loading and not from the connection, as the message checked below
    // shows.
    std::filesystem::copy_file(VARSTAPUNTO_BINARY, alone);
    const CommandRun run =
        runCommand(alone.string() + " --send http://127.0.0.1:9 " + kSessions + "new-record.keys");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cannot load the HTTP client: no "), std::string::npos) << run.output;
}

}  // namespace
