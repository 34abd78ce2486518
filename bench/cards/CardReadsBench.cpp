// The card model's reads on a battle's hot paths: a card's health and attack (no bonus
// source installed, as in a skipped battle) against the bare table read, and the base-id
// comparison against comparing the two base-id texts. `ratio` = model read / reference.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<Zeph::CardData> Definition() {
    auto data = std::make_shared<Zeph::CardData>();
    data->id = "kit_whiskers_paragon_l1";
    data->team = Zeph::CardTeam::KIT;
    for (int level = 0; level < 5; ++level) {
        data->health.push_back(Zeph::NullableInt(10 + level));
        data->attack.push_back(Zeph::NullableInt(3 + level));
    }
    return data;
}

constexpr int kReads = 1000;

// Health and attack of a level-2 card, kReads times: through the card model, and straight
// from the definition's tables in the same run.
void BM_HealthAndAttackVsTable(benchmark::State& state) {
    const auto data = Definition();
    const Zeph::CardInstance card(data, Zeph::PlayerTeam::HomeTeam, 2);
    double model = 0, reference = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        long sum = 0;
        for (int i = 0; i < kReads; ++i) {
            benchmark::DoNotOptimize(&card);
            sum += card.maxHealth() + card.baseAttack();
        }
        benchmark::DoNotOptimize(sum);
        auto middle = Clock::now();
        long raw = 0;
        for (int i = 0; i < kReads; ++i) {
            benchmark::DoNotOptimize(data.get());
            raw += data->health[2].Value() + data->attack[2].Value();
        }
        benchmark::DoNotOptimize(raw);
        auto end = Clock::now();
        model += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ratio"] = reference > 0 ? model / reference : 0;
    state.SetItemsProcessed(state.iterations() * kReads * 2);
}
BENCHMARK(BM_HealthAndAttackVsTable);

// Same base data of two fused ids, kReads times: in place, and by building both base-id texts.
void BM_SameBaseDataVsBaseIdTexts(benchmark::State& state) {
    const std::string a = "kit_whiskers_paragon_l1-2", b = "kit_whiskers_paragon_l1-3";
    double model = 0, reference = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        int same = 0;
        for (int i = 0; i < kReads; ++i) {
            benchmark::DoNotOptimize(a.data());
            same += Zeph::CharacterManager::DoCardsHaveSameBaseData(a, b) ? 1 : 0;
        }
        benchmark::DoNotOptimize(same);
        auto middle = Clock::now();
        int texts = 0;
        for (int i = 0; i < kReads; ++i) {
            benchmark::DoNotOptimize(a.data());
            texts += Zeph::CharacterManager::GetCardBaseID(a) == Zeph::CharacterManager::GetCardBaseID(b) ? 1 : 0;
        }
        benchmark::DoNotOptimize(texts);
        auto end = Clock::now();
        model += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ratio"] = reference > 0 ? model / reference : 0;
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_SameBaseDataVsBaseIdTexts);

}  // namespace

BENCHMARK_MAIN();
