// 100,000 modifier-group strength queries over a battle-sized group: 8 kinds, 24 entries per
// kind (a third untargeted, the rest aimed at one of 16 cards), queried for a card and its lane.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rules/modifiers/VuModifierGroup.h"

using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuModifierGroup;
using Pemble::Core::VuTargetedModifier;

static void BM_ModifierGroupStrength100k(benchmark::State& state) {
    std::vector<HashedString> kinds, cards;
    for (int k = 0; k < 8; ++k) kinds.emplace_back("kind_" + std::to_string(k));
    for (int c = 0; c < 16; ++c) cards.emplace_back("card_" + std::to_string(c));
    VuModifierGroup group;
    for (const auto& kind : kinds)
        for (int e = 0; e < 24; ++e) {
            const HashedString target = e % 3 == 0 ? HashedString() : cards[e % cards.size()];
            group.AddModifier(VuTargetedModifier(kind, target, VuModifier(e, 0.01 * e, 1.0 + 0.001 * e)));
        }
    group.SetMaximum(kinds[0], 500.0);
    const HashedString lane("lane_2");
    for (auto _ : state) {
        double sum = 0;
        for (int q = 0; q < 100000; ++q) {
            const HashedString targets[2] = {cards[q % cards.size()], lane};
            sum += group.GetModifierStrength(kinds[q % kinds.size()], targets);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ModifierGroupStrength100k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
