#include "combat/state/BattleScratch.h"

namespace Zeph {
namespace {

constexpr std::size_t kKeptSets = 4;  // battles alive at once on one thread, at most a few

// Set once the thread's kept sets are destroyed at thread or program exit; a battle that
// outlives them frees its set.
thread_local bool t_keptGone = false;

struct KeptSets {
    std::vector<BattleScratch*> sets;
    KeptSets() { sets.reserve(kKeptSets); }
    ~KeptSets() {
        for (BattleScratch* scratch : sets) delete scratch;
        t_keptGone = true;
    }
};

KeptSets& Kept() {
    thread_local KeptSets kept;
    return kept;
}

}  // namespace

BattleScratch::Ptr BattleScratch::Take() {
    if (!t_keptGone) {
        auto& sets = Kept().sets;
        if (!sets.empty()) {
            BattleScratch* scratch = sets.back();
            sets.pop_back();
            return Ptr(scratch);
        }
    }
    return Ptr(new BattleScratch());
}

void BattleScratch::GiveBack::operator()(BattleScratch* scratch) const noexcept {
    if (!scratch) return;
    scratch->skills.Uninstall();
    scratch->skills.Refill(nullptr);  // holds no catalogue definitions between battles
    if (t_keptGone || Kept().sets.size() >= kKeptSets) {
        delete scratch;
        return;
    }
    Kept().sets.push_back(scratch);
}

}  // namespace Zeph
