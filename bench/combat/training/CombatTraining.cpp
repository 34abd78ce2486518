// The battles whose run makes the battle core's profile: the build links this program with an
// instrumented copy of the core, runs it, and compiles the core from the counts it leaves
// (cmake/BattleCore.cmake). It plays seeded battles of the shipped data in the shares the game
// and the benchmarks run them: most of them skipped through CombatInstance (the game's path)
// and on the bare core, between the combat benchmark's decks and between random decks with every
// AI pairing, and some watched both ways so the paths a shown battle takes are counted too.
// The seeds lie far from those the benchmark and the instruction count play (from 1), so the
// measured battles are not the trained ones. Prints one line; exits non-zero when a battle ends
// without an outcome.

#include <cstdio>
#include <memory>

#include "bench/combat/replay/BattleReplay.h"
#include "bench/combat/replay/BareCoreReplay.h"

namespace {

enum class Path : int { Skipped = 0, Bare = 1 };

struct Share {
    Path path;
    CombatReplay::ReplayDecks decks;
    CombatReplay::ReplayWatch watch;
    int battles;
};

constexpr std::uint64_t kFirstSeed = 1000000;

constexpr Share kShares[] = {
    {Path::Skipped, CombatReplay::ReplayDecks::Benchmark, CombatReplay::ReplayWatch::Unwatched, 150},
    {Path::Bare, CombatReplay::ReplayDecks::Benchmark, CombatReplay::ReplayWatch::Unwatched, 150},
    {Path::Skipped, CombatReplay::ReplayDecks::Random, CombatReplay::ReplayWatch::Unwatched, 150},
    {Path::Bare, CombatReplay::ReplayDecks::Random, CombatReplay::ReplayWatch::Unwatched, 100},
    {Path::Skipped, CombatReplay::ReplayDecks::Random, CombatReplay::ReplayWatch::Watched, 30},
    {Path::Bare, CombatReplay::ReplayDecks::Random, CombatReplay::ReplayWatch::Watched, 30},
    {Path::Skipped, CombatReplay::ReplayDecks::Benchmark, CombatReplay::ReplayWatch::Watched, 10},
};

bool IsOutcome(int phase) { return Zeph::CombatInstance::IsOutcome(static_cast<Zeph::CombatPhase>(phase)); }

}  // namespace

int main() {
    CombatReplay::ReplayWorld world;
    CombatReplay::ReplayWorld::LoadShippedTuning();
    CombatReplay::BareCoreReplay core(world);
    std::uint64_t battles = 0, attacks = 0, unfinished = 0;
    std::uint64_t seed = kFirstSeed;
    for (const Share& share : kShares) {
        for (int k = 0; k < share.battles; ++k, ++seed) {
            const auto summary = share.path == Path::Bare
                                     ? core.Run(seed, share.watch, share.decks)
                                     : CombatReplay::RunSeededBattle(world, seed, share.watch,
                                                                     CombatReplay::ReplayIdentities::Seeded, share.decks);
            ++battles;
            attacks += summary.attacks;
            if (!IsOutcome(summary.outcome)) ++unfinished;
        }
    }
    std::printf("trained on battles=%llu attacks=%llu unfinished=%llu\n", static_cast<unsigned long long>(battles),
                static_cast<unsigned long long>(attacks), static_cast<unsigned long long>(unfinished));
    return unfinished == 0 && attacks > 0 ? 0 : 1;
}
