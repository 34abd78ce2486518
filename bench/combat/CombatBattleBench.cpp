// Whole battles between two 20-card decks of the shipped cards, run to an outcome with no
// observers (the skipped-battle path): battles per second on one core and heap allocations
// per battle, counted by replacing the global allocation functions in this program. A skipped
// CombatInstance runs on the battle core; the second benchmark plays each seed with it and with
// the bare core (the reference) in the same loop and prints the ratio of their times.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>

#include <nlohmann/json.hpp>

#include "rules/tuning/VuStaticVariables.h"
#include "cards/CharacterManager.h"
#include "combat/CombatInstance.h"
#include "combat/battlecore/BattleTables.h"
#include "combat/battlecore/Battle.h"
#include "core/math/Randomizers.h"
#include "fixtures/ShippedData.h"
#include "bench/support/CountingAllocator.h"

using BenchSupport::g_allocations;

namespace {

using namespace Zeph;

using Fixtures::ResourcesFolder;
using Fixtures::SampleIds;

struct Setup {
    CharacterManager catalogue;
    CombatInfo info;

    Setup() {
        catalogue.LoadAll(CharacterManager::FolderSource(ResourcesFolder()));
        // The shipped tuning table.
        auto tuning = Pemble::Core::VuStaticVariables::GetOrConstruct();
        std::ifstream file(ResourcesFolder() + "/StaticData/StaticVariables.json");
        const auto pairs = nlohmann::json::parse(file, nullptr, false);
        if (pairs.is_array())
            for (const auto& pair : pairs)
                if (pair.contains("key") && pair.contains("value") && pair["value"].is_string())
                    tuning->AddPair(pair["key"].get<std::string>(), pair["value"].get<std::string>());
        auto paragons = catalogue.GetAllPlayerParagonData();
        info.playerParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, paragons.at(0), 5, 0);
        info.opponentParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::AwayTeam, paragons.at(1 % paragons.size()), 5, 0);
        info.playerDeck = Deck(PlayerTeam::HomeTeam, SampleIds({"kit", "pir"}, 20));
        info.opponentDeck = Deck(PlayerTeam::AwayTeam, SampleIds({"med", "str"}, 20));
        info.combatType = CombatType::PVE;
    }
    std::shared_ptr<DeckInstance> Deck(PlayerTeam side, const std::vector<std::string>& ids) {
        auto deck = std::make_shared<DeckInstance>();
        for (const auto& id : ids)
            if (auto data = catalogue.GetCardData(id)) deck->cards.push_back(std::make_shared<CardInstance>(data, side, 0));
        return deck;
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_SkippedBattle(benchmark::State& state) {
    Setup& setup = Shared();
    auto homeAI = std::make_shared<StandardAI>();
    auto awayAI = std::make_shared<StandardAI>();
    std::uint64_t seed = 1;
    std::size_t allocations = 0, rounds = 0, battles = 0, decided = 0;
    for (auto _ : state) {
        // The seeded randomizer is the harness's, made before the battle's count starts.
        auto randomizer = std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed++);
        const std::size_t before = g_allocations.load(std::memory_order_relaxed);
        {
            CombatInstance battle(setup.info, std::move(randomizer));
            battle.SetAI(PlayerTeam::HomeTeam, homeAI);
            battle.SetAI(PlayerTeam::AwayTeam, awayAI);
            battle.isBattleSkipped = true;
            const CombatPhase outcome = battle.RunToOutcome(0.1f);
            benchmark::DoNotOptimize(outcome);
            rounds += static_cast<std::size_t>(battle.round());
            if (outcome == CombatPhase::HomeTeamWon || outcome == CombatPhase::AwayTeamWon) ++decided;
        }
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++battles;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(battles));
    state.counters["allocs/battle"] = static_cast<double>(allocations) / static_cast<double>(battles);
    state.counters["rounds/battle"] = static_cast<double>(rounds) / static_cast<double>(battles);
    state.counters["decided"] = static_cast<double>(decided) / static_cast<double>(battles);
}
BENCHMARK(BM_SkippedBattle)->Unit(benchmark::kMicrosecond);

// Each seed played twice in the same loop: by a skipped CombatInstance (the game's own path,
// which runs on the battle core behind its shell) and by the bare battle core (its tables
// made once, the battle reused, no sink). `ratio` is the CombatInstance's time per battle over
// the bare core's (1 would be no cost around the core); each side's allocations per battle.
void BM_SkippedCombatInstanceVsBareCore(benchmark::State& state) {
    Setup& setup = Shared();
    BattleCore::BattleTables tables(setup.catalogue);
    BattleCore::Battle core(tables);
    const BattleCore::SideSetup home{setup.info.playerParagonInstance.get(), setup.info.playerDeck.get(), AIType::Standard, true};
    const BattleCore::SideSetup away{setup.info.opponentParagonInstance.get(), setup.info.opponentDeck.get(), AIType::Standard,
                                     true};
    {
        Hexling::Core::Math::VuSystemRandomizer warmUp(0);  // the tables' entries are made on first use
        core.Start(home, away, warmUp);
        core.RunToOutcome();
    }
    auto homeAI = std::make_shared<StandardAI>();
    auto awayAI = std::make_shared<StandardAI>();
    std::uint64_t seed = 1;
    std::size_t coreAllocations = 0, instanceAllocations = 0, battles = 0, mismatches = 0;
    double coreSeconds = 0, instanceSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const std::uint64_t s = seed++;
        const auto t0 = Clock::now();
        std::size_t before = g_allocations.load(std::memory_order_relaxed);
        Hexling::Core::Math::VuSystemRandomizer randomizer(s);
        core.Start(home, away, randomizer);
        const CombatPhase coreOutcome = core.RunToOutcome();
        coreAllocations += g_allocations.load(std::memory_order_relaxed) - before;
        auto instanceRandomizer = std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(s);  // the harness's
        const auto t1 = Clock::now();
        CombatPhase instanceOutcome;
        before = g_allocations.load(std::memory_order_relaxed);
        {
            CombatInstance battle(setup.info, std::move(instanceRandomizer));
            battle.SetAI(PlayerTeam::HomeTeam, homeAI);
            battle.SetAI(PlayerTeam::AwayTeam, awayAI);
            battle.isBattleSkipped = true;
            instanceOutcome = battle.RunToOutcome(0.1f);
        }
        instanceAllocations += g_allocations.load(std::memory_order_relaxed) - before;
        const auto t2 = Clock::now();
        coreSeconds += std::chrono::duration<double>(t1 - t0).count();
        instanceSeconds += std::chrono::duration<double>(t2 - t1).count();
        mismatches += coreOutcome != instanceOutcome;
        ++battles;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(battles));
    state.counters["core battles/s"] = static_cast<double>(battles) / coreSeconds;
    state.counters["instance battles/s"] = static_cast<double>(battles) / instanceSeconds;
    state.counters["ratio"] = instanceSeconds / coreSeconds;
    state.counters["core allocs/battle"] = static_cast<double>(coreAllocations) / static_cast<double>(battles);
    state.counters["instance allocs/battle"] = static_cast<double>(instanceAllocations) / static_cast<double>(battles);
    state.counters["mismatches"] = static_cast<double>(mismatches);
}
BENCHMARK(BM_SkippedCombatInstanceVsBareCore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
