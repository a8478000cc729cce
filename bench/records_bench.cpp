// The record table's load, for bench/records.sh:
//   varstapunto-records-bench fill DATABASE_URL COUNT    COUNT entries added in one transaction
//   varstapunto-records-bench post SERVER_URL COUNT THREADS   COUNT new lifts posted, verified
//   varstapunto-records-bench read SERVER_URL SECONDS THREADS   pages of the table read
// Each prints one line of figures.

#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <pqxx/pqxx>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "records/record_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The entries' columns, made by the database itself from a series of numbers: a fifth of
// them assisted.
constexpr const char* kFillColumns =
    "INSERT INTO lifts (weight, name, start_record, assisted, script_sha256, script, "
    "submitted_ms) SELECT 50 + (i * 7919) % 1950, 'Lifter ' || i, '100,\"Matti\",15707', "
    "CASE WHEN i % 5 = 0 THEN 1 ELSE 0 END, 'bench-' || i, 'script ' || i, 1798761600000 + i";

// The URL's start chooses the database, and both ways run the same kFillColumns over a series s(i)
// from 1 to COUNT. Row 5, for example, gets weight 50 + 39595 % 1950 = 645 and is assisted;
// weights stay within 50 to 1999.
int fill(const std::string& url, long count) {
    records::openStore(url);  // the table, made as the server makes it
    // Taken after the table is made, so the figure covers connecting, inserting and committing
    // only.
    const auto start = Clock::now();
    const std::string n = std::to_string(count);
    if (url.starts_with("sqlite:")) {
        sqlite3* db = nullptr;
        // The seven characters of "sqlite:" are cut off: "sqlite:bench.db" opens bench.db.
        if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) {
            std::cerr << "cannot open " << url << "\n";
            return 1;
        }
        const std::string sql = std::string(
                                    "BEGIN; WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL "
                                    "SELECT i + 1 FROM s WHERE i < ") +
                                n + ") " + kFillColumns + " FROM s; COMMIT;";
        char* error = nullptr;
        // Runs the statements in turn and stops at the first error, so a failed insert never
        // reaches COMMIT and closing the connection rolls it back. The error text is memory of its
        // own, still readable after the close.
        const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        sqlite3_close(db);
        if (result != SQLITE_OK) {
            std::cerr << "fill: " << (error != nullptr ? error : "failed") << "\n";
            return 1;
        }
    } else {
        pqxx::connection connection(url);
        // Rolled back by its destructor unless commit() is reached; a failing exec throws, and
        // main reports it.
        pqxx::work work(connection);
        work.exec(std::string("WITH s(i) AS (SELECT generate_series(1, ") + n + ")) " +
                  kFillColumns + " FROM s");
        work.commit();
    }
    std::printf("filled %ld entries in %.2f s\n", count, secondsSince(start));
    return 0;
}

// A lift of 120 kg won, its keys typed ahead; `n` makes each script one of its own.
std::string liftScript(long n) {
    // Sixty keys, k and j in turn, beginning with k.
    std::string presses;
    for (int i = 0; i < 60; ++i) {
        presses += i % 2 == 0 ? 'k' : 'j';
    }
    return "# bench lift " + std::to_string(n) +
           "\nclock 12:00:00\nrecord 100,\"Matti\",15707\n1 key x\n2 key v\n2.2 type Bench" +
           std::to_string(n) + "\n2.4 key enter\n2.6 type ++\n3 key k\n3.1 type " + presses +
           "\n8 key space\n9 end\n";
}

// The clients draw lift numbers from one shared counter, so each number below COUNT is posted
// once, whichever thread is faster. Each thread stops at its first number past the end, and
// created plus failed comes to COUNT.
int post(const std::string& url, long count, int threads) {
    std::atomic<long> next{0};
    std::atomic<long> created{0};
    std::atomic<long> failed{0};
    // Keeps the scripts of separate runs apart: salt 7 and lift 3 give 7000003. The ranges of two
    // salts do not overlap while COUNT is at most 1000000, and the product needs a 64-bit long.
    const long salt = std::random_device()();
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            httplib::Client client(url);
            // Five minutes for an answer, since one that times out is counted as failed.
            client.set_read_timeout(300, 0);
            for (long n = next++; n < count; n = next++) {
                const auto answer =
                    client.Post("/api/lifts", liftScript(salt * 1000000 + n), "text/plain");
                (answer && answer->status == 201 ? created : failed)++;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const double seconds = secondsSince(start);
    std::printf(
        "%ld lifts verified and entered in %.2f s by %d clients: %.1f a second "
        "(%ld failed)\n",
        created.load(), seconds, threads, static_cast<double>(created) / seconds, failed.load());
    return failed == 0 ? 0 : 1;
}

// Reads for a set time, not a set count: the clients loop until the flag is raised, then finish
// the request they are in.
int read(const std::string& url, double seconds, int threads) {
    std::atomic<long> done{0};
    std::atomic<long> failed{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        // t is copied because the loop changes it while the thread starts; the rest outlives the
        // threads, which are joined below.
        workers.emplace_back([&, t] {
            httplib::Client client(url);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Seeded by the thread's number: clients differ from each other, but each asks for the
            // same sequence of pages in every run.
            std::mt19937 random(static_cast<unsigned>(t));
            // One draw in ten gives an offset from 0 to 99899, the others 0, 100 and so on to 900.
            // A table of 100000 entries therefore fills every page asked for.
            while (!stop) {
                // Mostly the first pages, as people look; now and then one deep in the table.
                const auto offset = random() % 10 == 0 ? random() % 99900 : random() % 10 * 100;
                const auto answer =
                    client.Get("/api/records?limit=100&offset=" + std::to_string(offset));
                (answer && answer->status == 200 ? done : failed)++;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Divided by the time asked for; a page still under way at the stop counts too, at most one a
    // client.
    std::printf("%.0f pages of 100 entries a second over %.0f s by %d clients (%ld failed)\n",
                static_cast<double>(done) / seconds, seconds, threads, failed.load());
    return failed == 0 ? 0 : 1;
}

}  // namespace

// Exits with 0 when all went well, 1 on a failure and 2 on wrong usage. A count that is no number
// makes std::stol throw, which ends in the catch and gives 1.
int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    try {
        if (words.size() == 3 && words[0] == "fill") {
            return fill(words[1], std::stol(words[2]));
        }
        if (words.size() == 4 && words[0] == "post") {
            return post(words[1], std::stol(words[2]), std::stoi(words[3]));
        }
        if (words.size() == 4 && words[0] == "read") {
            return read(words[1], std::stod(words[2]), std::stoi(words[3]));
        }
    } catch (const std::exception& failure) {
        std::cerr << "varstapunto-records-bench: " << failure.what() << "\n";
        return 1;
    }
    std::cerr << "usage: varstapunto-records-bench fill URL COUNT | post URL COUNT THREADS | "
                 "read URL SECONDS THREADS\n";
    return 2;
}
