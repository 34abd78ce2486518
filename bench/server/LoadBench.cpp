// The local backend under load: 150 players at once, each signing in and doing rounds of
// read-modify-write calls on its user data, currency and inventory (bench/server/LoadClients.h),
// against an in-process server on a database on disk. Reported: calls per second and the 50th
// and 99th percentile latency, with the server's durability as shipped (commits that acknowledge
// a purchase, grant or save wait for the disk) and with every commit waiting. The reference is
// one SQLite commit of one row in the same folder, with synchronous=NORMAL and FULL: what waiting
// for the disk costs a commit on this machine.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench/server/LoadClients.h"
#include "server/LocalBackendServer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "BENCHSECRET0123456789BENCHSECRET0123456789BENCHSECRET";

fs::path Folder(const std::string& name) {
    const auto folder = fs::temp_directory_path() / ("zeph-bench-server-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "seed");
    return folder;
}

void BM_150PlayersReadModifyWrite(benchmark::State& state) {
    const bool everyCommit = state.range(0) == 1;
    const auto folder = Folder(everyCommit ? "every-commit" : "acknowledged");
    std::ofstream(folder / "seed" / "Catalogs.json") << LoadTesting::kLoadCatalogs;
    Zeph::Server::ServerOptions options;
    options.databasePath = folder / "server.db";
    options.seedFolder = folder / "seed";
    options.titleSecret = kSecret;
    options.durableEveryCommit = everyCommit;
    Zeph::Server::LocalBackendServer server(options);
    if (!server.Start()) {
        state.SkipWithError("the server does not start");
        return;
    }
    LoadTesting::LoadOptions load;
    load.port = server.port();
    load.titleSecret = kSecret;
    load.clients = 150;
    load.rounds = 2;
    std::vector<double> latencies;
    double seconds = 0;
    int failures = 0;
    std::size_t calls = 0;
    for (auto _ : state) {
        const auto run = LoadTesting::RunLoad(load);
        latencies.insert(latencies.end(), run.latencies.begin(), run.latencies.end());
        seconds += run.seconds;
        failures += run.failures;
        calls += run.latencies.size();
        state.SetIterationTime(run.seconds);
    }
    state.counters["calls/s"] = seconds > 0 ? static_cast<double>(calls) / seconds : 0;
    state.counters["p50_ms"] = LoadTesting::Percentile(latencies, 0.50) * 1000.0;
    state.counters["p99_ms"] = LoadTesting::Percentile(latencies, 0.99) * 1000.0;
    state.counters["failures"] = failures;
    server.Stop();
    fs::remove_all(folder);
}
// 0: as shipped; 1: every commit durable.
BENCHMARK(BM_150PlayersReadModifyWrite)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommitOfOneRow(benchmark::State& state) {
    const bool full = state.range(0) == 1;
    const auto folder = Folder(full ? "commit-full" : "commit-normal");
    sqlite3* db = nullptr;
    sqlite3_open((folder / "commits.db").c_str(), &db);
    sqlite3_exec(db, full ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;" : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, value TEXT NOT NULL)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(value) VALUES('a value of about the size a call writes')", -1, &insert, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
    fs::remove_all(folder);
}
// 0: synchronous=NORMAL; 1: synchronous=FULL.
BENCHMARK(BM_CommitOfOneRow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
