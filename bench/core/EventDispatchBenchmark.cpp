// Dispatching an event with three positional parameters to 100 listeners, each reading one.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/events/VuEvents.h"

using namespace Hexling::Core;

namespace {

// Times dispatching an event by its string name, once with 100 registered listeners and once with
// none. Both benchmarks go through the process-wide VuEvents and call Shutdown before they begin,
// so that neither builds on registrations made earlier.
struct Listener : IEventListener {
    long sum = 0;
};

void BM_DispatchThreeParametersTo100Listeners(benchmark::State& state) {
    VuEvents::Shutdown();
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < 100; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        Listener* l = listeners.back().get();
        // The callback holds a raw pointer, which stays valid while the vector grows because only
        // the unique_ptrs move, not the listeners.
        VuEvents::RegisterEventListener("currencyUpdated", *l,
                                        [l](EventParamsInfo info) { l->sum += info.GetParameter<int>(2, 0); });
    }
    const std::string name = "currencyUpdated";
    for (auto _ : state) {
        VuEvents::DispatchEvent(name, std::string("soft"), 42, 7);
    }
    // One dispatch counts as 100 items, so the reported rate is per listener call.
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["listeners"] = 100;
    benchmark::DoNotOptimize(listeners.front()->sum);
    VuEvents::Shutdown();
}
BENCHMARK(BM_DispatchThreeParametersTo100Listeners);

void BM_DispatchToNobody(benchmark::State& state) {
    VuEvents::Shutdown();
    const std::string name = "nobodyListens";
    for (auto _ : state) VuEvents::DispatchEvent(name, 1);
}
BENCHMARK(BM_DispatchToNobody);

}  // namespace

BENCHMARK_MAIN();
