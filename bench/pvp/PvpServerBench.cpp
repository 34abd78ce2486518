// The local backend's PvP work on one core: the replay check of a reported result (results
// per second), with the bare seeded battle as its reference, and the opponent query over
// 10,000 uploaded decks, with a one-row cloud function ("LeagueActive") as its reference, so
// the ratios show what the record checks and the matchmaking cost.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "cards/CharacterManager.h"
#include "combat/HeadlessBattle.h"
#include "core/json/JsonCodec.h"
#include "fixtures/ShippedData.h"
#include "server/LocalBackendServer.h"
#include "server/pvp/BattleReplay.h"
#include "server/pvp/PvpBots.h"

namespace {

// Every id becomes its own stack of count 1 at upgrade 0, so an id listed twice gives two stacks.
// The paragon is written both on the record and inside the deck, because the bare battle reads the
// "deck" member alone.
nlohmann::json Record(const char* paragon, const std::vector<std::string>& cards) {
    nlohmann::json stacks = nlohmann::json::array();
    for (const auto& id : cards) stacks.push_back({{"simplifiedCard", {{"id", id}, {"upgrade", 0}}}, {"count", 1}});
    return {{"paragonID", paragon}, {"paragonLevel", 3}, {"paragonSkinID", 0}, {"deck", {{"id", "d"}, {"paragonID", paragon}, {"cards", stacks}}}};
}

struct Replays {
    Zeph::Server::ReplayDecks decks;
    // The catalogue is loaded before the decks are picked. No other code here loads one, so the
    // bare battle also depends on this constructor having run.
    Replays() {
        Zeph::Server::BattleReplay::LoadCatalogue(Fixtures::ResourcesFolder());
        decks.home = Record("par_lancelurr", Fixtures::SampleIds({"kit", "pir"}, 20));
        decks.away = Record("par_seabiscuit", Fixtures::SampleIds({"med", "str"}, 20));
    }
};

// Built on the first call and kept until exit. Both replay benchmarks call it ahead of their timed
// loops, so loading stays out of the measured time even when the library calls a benchmark
// function again to settle its iteration count.
Replays& replays() {
    static Replays instance;
    return instance;
}

void BM_ReplayCheckOfAResult(benchmark::State& state) {
    auto& setup = replays();
    // The seed starts at 1 on every call, as in the bare battle, so iteration n of both benchmarks
    // uses the same seed and the two times compare like with like.
    std::uint32_t seed = 1;
    std::size_t fightable = 0;
    for (auto _ : state) {
        const auto outcome = Zeph::Server::BattleReplay::Run(setup.decks, seed++);
        // The comparison adds 1 or 0. With 950 of 1000 runs fightable the counter shows 0.95;
        // below 1, the time per result also covers runs that ended as Unfightable.
        fightable += outcome != Zeph::Server::ReplayOutcome::Unfightable;
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["results_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fightable"] = static_cast<double>(fightable) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReplayCheckOfAResult)->Unit(benchmark::kMicrosecond);

void BM_ReferenceBareSeededBattle(benchmark::State& state) {
    auto& setup = replays();
    // The paragons, the 3 and the 0 repeat what Record writes for the same decks. Change them
    // together, or the reference no longer fights the battle that the replay checks.
    Zeph::HeadlessBattleSide home{"par_lancelurr", 3, 0, {}}, away{"par_seabiscuit", 3, 0, {}};
    Hexling::Core::Json::Read(setup.decks.home["deck"], home.deck);
    Hexling::Core::Json::Read(setup.decks.away["deck"], away.deck);
    auto catalogue = Zeph::CharacterManager::Get();
    std::uint32_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(Zeph::RunHeadlessBattle(*catalogue, home, away, seed++));
    state.counters["battles_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceBareSeededBattle)->Unit(benchmark::kMicrosecond);

// One server with its database in a folder named after the process id, so two runs at once do not
// share files. The folder must exist before the server starts on it, and the login must follow
// Start because Post asks the server for its port.
struct Matchmaking {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zeph-bench-pvp-" + std::to_string(::getpid()));
    std::unique_ptr<Zeph::Server::LocalBackendServer> server;
    std::string ticket;
    Matchmaking() {
        std::filesystem::create_directories(folder);
        Zeph::Server::Pvp::SetBotCount(10000);
        Zeph::Server::ServerOptions options;
        options.databasePath = folder / "server.db";
        options.contentFolder = Fixtures::ResourcesFolder();
        server = std::make_unique<Zeph::Server::LocalBackendServer>(options);
        server->Start();
        // The ticket is still empty for this call; later calls send the one stored from its
        // answer.
        const auto login = Post("/Client/LoginWithCustomID", {{"TitleId", "ZEPH"}, {"CustomId", "bench"}, {"CreateAccount", true}});
        ticket = login["data"].value("SessionTicket", std::string());
    }
    ~Matchmaking() {
        // Members are destroyed only after this body, so the server is released by hand first;
        // otherwise the folder would be deleted while the server still had its database there.
        server.reset();
        std::filesystem::remove_all(folder);
    }
    // Opens a new client per call, so connecting is part of every measured call. No answer gives a
    // null value, and a body that is not JSON gives a discarded value instead of an exception.
    nlohmann::json Post(const std::string& path, const nlohmann::json& body) {
        httplib::Client http("127.0.0.1", server->port());
        auto res = http.Post(path.c_str(), httplib::Headers{{"X-Authorization", ticket}}, body.dump(), "application/json");
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    nlohmann::json Call(const char* function, const nlohmann::json& parameter) {
        return Post("/Client/ExecuteCloudScript", {{"FunctionName", function}, {"FunctionParameter", parameter}});
    }
};

// Started on first use, so a run filtered to the replay benchmarks starts no server.
Matchmaking& matchmaking() {
    static Matchmaking instance;
    return instance;
}

void BM_OpponentQueryOver10000Decks(benchmark::State& state) {
    auto& setup = matchmaking();
    const nlohmann::json request{{"clientVersion", "1.0.0"}, {"ForceNew", false}, {"ForceGood", false}, {"history", nlohmann::json::array()}};
    std::size_t offered = 0;
    // Indexing a null answer creates null members, whose size is 0, so an unanswered query lowers
    // the average: 3 opponents in 9 of 10 queries shows 2.7.
    for (auto _ : state) offered += setup.Call("GetPVPs050", request)["data"]["FunctionResult"]["opponents"].size();
    state.counters["opponents_per_query"] = static_cast<double>(offered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpponentQueryOver10000Decks)->Unit(benchmark::kMicrosecond);

// Goes through the same server, ticket and Call as the opponent query, so HTTP and JSON costs are
// in both and the gap between them comes from the functions themselves.
void BM_ReferenceOneRowCloudFunction(benchmark::State& state) {
    auto& setup = matchmaking();
    for (auto _ : state) benchmark::DoNotOptimize(setup.Call("LeagueActive", nlohmann::json::object()));
}
BENCHMARK(BM_ReferenceOneRowCloudFunction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
