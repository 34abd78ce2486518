// 10,000 gachapon pulls of ten entries each (budget 10, cost 1) from a pool of three
// collections and 30 entries, with the no-duplicates and reduce-repeats rules, seeded.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loader/VuSingletonUtility.h"
#include "core/math/Randomizers.h"
#include "persistence/save/VuLoadingContext.h"
#include "rules/gachapon/VuGachaponSystem.h"

using Hexling::Core::HashedString;
using namespace Pemble::Unity::Gachapon;

static void BM_GachaponPulls10kOfTen(benchmark::State& state) {
    auto system = VuGachaponSystem::Create();
    GachaponSystemSettings settings;
    settings.persistentHistorySize = 10;
    settings.temporaryHistorySize = 10;
    system->SetSettings(settings);
    std::vector<VuGachaponCollection> collections;
    VuGachaponPool pool;
    pool.id = "bench";
    // Builds ids that do not repeat across collections: c = 2 and e = 7 gives card_27, and the
    // whole range is card_0 to card_29.
    for (int c = 0; c < 3; ++c) {
        VuGachaponCollection collection;
        collection.collectionID = HashedString("collection_" + std::to_string(c));
        for (int e = 0; e < 10; ++e) {
            VuGachaponEntry entry(VuGachaponEntry::ConstructGuid(collection.collectionID, e), 1, 1 + e);
            entry.SetRewards({Hexling::Core::VuReward("Card", "card_" + std::to_string(c * 10 + e), "1")});
            collection.entries.push_back(std::move(entry));
        }
        // The pool names its collection by id, with values 1, 2 and 3. This has to come before the
        // move below, which may leave the id empty.
        pool.collections.emplace_back(collection.collectionID, 1.0 + c);
        collections.push_back(std::move(collection));
    }
    system->SetData({pool}, collections);
    Hexling::Core::Serialization::VuLoadingContext empty;
    system->Load(empty);
    // Seeded once per call of this function, not per iteration, so later iterations continue the
    // random sequence instead of repeating the same 10,000 pulls.
    system->randomizer = std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(42u);
    // Looked up after SetData, which hands over the pool that this id refers to.
    const auto poolPtr = system->GetGachaponPool(HashedString("bench"));
    const VuGachaponSystem::Rules rules = {std::make_shared<VuGachaRuleNoDuplicates>(),
                                           std::make_shared<VuGachaRuleEntryReduceRepeats>(true, std::vector<double>{0.5, 0.75})};
    for (auto _ : state) {
        std::size_t drawn = 0;
        for (int p = 0; p < 10000; ++p) {
            const auto rewards = system->PullGachapon(poolPtr, 10, rules);
            // A pull without a result counts as zero entries, so it shows up in the total below.
            drawn += rewards ? rewards->size() : 0;
        }
        benchmark::DoNotOptimize(drawn);
        // 10,000 pulls of ten entries make 100,000. A single pull of nine leaves 99,999 and ends
        // the benchmark with an error, so no time is reported for less work than intended.
        if (drawn != 100000) state.SkipWithError("a pull did not draw ten entries");
    }
    // An item is a pull, not an entry: 5 iterations count as 50,000.
    state.SetItemsProcessed(state.iterations() * 10000);
    // Runs after the timed loop, so the teardown is not measured.
    VuGachaponSystem::Dump();
    Hexling::Core::VuSingletonUtility::FlushReleased();
}
BENCHMARK(BM_GachaponPulls10kOfTen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
