#include "combat/state/BattleTuning.h"

#include "combat/CombatServices.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

namespace {

struct KeptTuning {
    BattleTuning values;
    std::uint64_t generation = 0;
    bool kept = false;  // every value was in the table read under `generation`
};

// Every value straight from the table; false when one is missing (the table logged it).
bool ReadAll(const Pemble::Core::VuStaticVariables& table, BattleTuning& values) {
    bool all = true;
    const auto readFloat = [&table, &all](const char* key, float& value) {
        all = table.TryGetFloat(key, value, Pemble::Core::VuStaticVariables::DEFAULT_FLOAT) && all;
    };
    readFloat("deathDuration", values.deathDuration);
    readFloat("playerOffscreenHandX", values.homeHandPosition[0]);
    readFloat("playerOffscreenHandY", values.homeHandPosition[1]);
    readFloat("opponentOffscreenHandX", values.awayHandPosition[0]);
    readFloat("opponentOffscreenHandY", values.awayHandPosition[1]);
    values.homeHandPosition[2] = values.awayHandPosition[2] = 0.0f;
    all = table.TryGetInt("startingHandSize", values.startingHandSize, Pemble::Core::VuStaticVariables::DEFAULT_INT) && all;
    return all;
}

// As a battle has always read them, the missing ones logged at this use.
BattleTuning ReadLogged() {
    BattleTuning values;
    values.deathDuration = CombatServices::TuningFloat("deathDuration");
    values.homeHandPosition = {CombatServices::TuningFloat("playerOffscreenHandX"), CombatServices::TuningFloat("playerOffscreenHandY"), 0.0f};
    values.awayHandPosition = {CombatServices::TuningFloat("opponentOffscreenHandX"), CombatServices::TuningFloat("opponentOffscreenHandY"),
                               0.0f};
    values.startingHandSize = CombatServices::TuningInt("startingHandSize");
    return values;
}

}  // namespace

const BattleTuning& BattleTuning::Current() {
    thread_local KeptTuning kept;
    const auto table = Pemble::Core::VuStaticVariables::instance();
    if (table && kept.kept && kept.generation == table->generation()) return kept.values;
    kept.kept = table && ReadAll(*table, kept.values);
    if (table) kept.generation = table->generation();
    if (!kept.kept) kept.values = ReadLogged();
    return kept.values;
}

}  // namespace Zeph
