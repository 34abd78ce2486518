// Runs seeded battles between the combat benchmark's two decks with no observers and prints
// one summary line: battles=N attacks=A events=E outcomes=<hash of every battle's summary>.
// The set-up (catalogue and tuning) is the same for every N, so two runs under an instruction
// counter with different N give the cost of the battles alone (see bench/README.md).
//
//   zeph_combat_replay --battles N --seed S [--random-decks] [--watched] [--lines] [--bare]
//
// --random-decks plays the seeded random decks and AI pairings of the equivalence test instead;
// --watched attaches a hashing observer to every battle; --lines also prints one line per
// battle (the format of the recorded equivalence set, made with all three options); --bare plays
// the battles with the battle core instead of CombatInstance. Card identities come from one
// seeded source for the whole run (no line depends on their text).

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/combat/replay/BattleReplay.h"
#include "bench/combat/replay/BareCoreReplay.h"

namespace {

bool ReadCount(const char* text, std::uint64_t& out) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!end || *end != '\0' || end == text) return false;
    out = value;
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: zeph_combat_replay --battles N --seed S [--random-decks] [--watched] [--lines] [--bare]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t battles = 1;
    std::uint64_t seed = 1;
    auto watch = CombatReplay::ReplayWatch::Unwatched;
    bool lines = false;
    bool core = false;
    auto decks = CombatReplay::ReplayDecks::Benchmark;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--battles") == 0 && i + 1 < argc) {
            if (!ReadCount(argv[++i], battles) || battles > 10000000) return Usage();
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            if (!ReadCount(argv[++i], seed)) return Usage();
        } else if (std::strcmp(argv[i], "--watched") == 0) {
            watch = CombatReplay::ReplayWatch::Watched;
        } else if (std::strcmp(argv[i], "--random-decks") == 0) {
            decks = CombatReplay::ReplayDecks::Random;
        } else if (std::strcmp(argv[i], "--bare") == 0) {
            core = true;
        } else if (std::strcmp(argv[i], "--lines") == 0) {
            lines = true;
        } else {
            return Usage();
        }
    }
    CombatReplay::ReplayWorld world;
    CombatReplay::ReplayWorld::LoadShippedTuning();
    std::unique_ptr<CombatReplay::BareCoreReplay> bareReplay;
    if (core) bareReplay = std::make_unique<CombatReplay::BareCoreReplay>(world);
    CombatReplay::ReplayHash outcomes;
    std::uint64_t attacks = 0, events = 0;
    std::array<char, CombatReplay::BattleSummary::kLineRoom> line;
    // One seeded identity source for the run (the core makes no identities).
    if (!core) CombatReplay::InstallSeededIdentities(seed);
    for (std::uint64_t k = 0; k < battles; ++k) {
        const auto summary = core ? bareReplay->Run(seed + k, watch, decks)
                                  : CombatReplay::RunSeededBattle(world, seed + k, watch, CombatReplay::ReplayIdentities::Installed, decks);
        attacks += summary.attacks;
        events += summary.events;
        auto unwatched = summary;
        unwatched.eventHash = 0;
        outcomes.Add(unwatched.Write(line));
        if (lines) std::printf("%s\n", summary.Line().c_str());
    }
    if (!core) Hexling::Core::Guid::SetRandomSource(nullptr);
    std::printf("battles=%llu attacks=%llu events=%llu outcomes=%016llx\n", static_cast<unsigned long long>(battles),
                static_cast<unsigned long long>(attacks), static_cast<unsigned long long>(events),
                static_cast<unsigned long long>(outcomes.value()));
    return 0;
}
