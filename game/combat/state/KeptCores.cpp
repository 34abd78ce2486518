#include "combat/state/KeptCores.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "cards/CardModelSeams.h"
#include "cards/CharacterManager.h"
#include "cards/CombatAnimInfo.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

namespace {

// Team levels a battle reads at most (cards played of a team plus a paragon's level and an
// adaptation); their team skills are asked once when the tables are made.
constexpr int kKeptTeamLevels = 64;

// The catalogue's skill definitions by skill number, held for the tables' life, and the team
// skills the battles will read asked now: a lookup during a battle answers as the catalogue
// stood when the tables were made, even if it has loaded again meanwhile.
std::vector<std::shared_ptr<const SkillData>> DefinitionsBySkill(const CharacterManager& catalogue,
                                                                 BattleCore::BattleTables& tables) {
    tables.AskTeamSkills(kKeptTeamLevels);
    std::vector<std::shared_ptr<const SkillData>> bySkill;
    const auto& definitions = catalogue.skillDatas();
    for (const auto& entry : definitions) {
        const auto& definition = entry.second;
        if (!definition || static_cast<int>(definition->id) < 0 || static_cast<int>(definition->id) > 4096) continue;
        const auto index = static_cast<std::size_t>(definition->id);
        if (index >= bySkill.size()) bySkill.resize(index + 1);
        bySkill[index] = definition;
    }
    return bySkill;
}

}  // namespace

struct KeptCore::Tables {
    Tables(const CharacterManager& catalogue, std::uint64_t contentGeneration, std::uint64_t tuningGeneration)
        : catalogue(&catalogue), contentGeneration(contentGeneration), tuningGeneration(tuningGeneration), tables(catalogue) {}

    const CharacterManager* catalogue;
    std::uint64_t contentGeneration;
    std::uint64_t tuningGeneration;
    BattleCore::BattleTables tables;
    // What the battle-time lookups answer (see DefinitionsBySkill).
    std::vector<std::shared_ptr<const SkillData>> definitions = DefinitionsBySkill(*catalogue, tables);
    // The animation entries a battle's presentation reads, copied: a reload of the catalogue
    // replaces its own.
    std::map<CombatAnimID, CombatAnimInfo> animations = catalogue->combatAnimInfos();
};

namespace {

constexpr std::size_t kKeptCores = 4;  // battles on the core alive at once on one thread, at most a few

thread_local bool t_keptGone = false;  // set once the thread's kept cores are destroyed

struct Kept {
    std::shared_ptr<KeptCore::Tables> tables;  // of the catalogue and tuning last seen
    std::vector<KeptCore*> cores;              // over `tables`
    Kept() { cores.reserve(kKeptCores); }
    ~Kept() {
        for (KeptCore* core : cores) delete core;
        t_keptGone = true;
    }
    void Drop() {
        for (KeptCore* core : cores) delete core;
        cores.clear();
        tables.reset();
    }
};

Kept& TheKept() {
    thread_local Kept kept;
    return kept;
}

std::uint64_t TuningGeneration() {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    return tuning ? tuning->generation() : 0;
}

}  // namespace

KeptCore::KeptCore(std::shared_ptr<Tables> tables)
    : m_tables(std::move(tables)), m_battle(std::make_unique<BattleCore::Battle>(m_tables->tables)) {}

KeptCore::~KeptCore() = default;

BattleCore::BattleTables& KeptCore::tables() { return m_tables->tables; }

const SkillData* KeptCore::SkillDefinition(Skills skill) const {
    const auto index = static_cast<std::size_t>(skill);
    const auto& definitions = m_tables->definitions;
    return index < definitions.size() ? definitions[index].get() : nullptr;
}

const CombatAnimInfo* KeptCore::AnimInfo(CombatAnimID id) const {
    const auto found = m_tables->animations.find(id);
    return found != m_tables->animations.end() ? &found->second : nullptr;
}

const TeamSkillSet& KeptCore::TeamSkills(int reputation, CardTeam team) { return m_tables->tables.TeamSkills(reputation, team); }

KeptCore::Ptr KeptCore::Take(const CharacterManager& catalogue) {
    const std::uint64_t contentGeneration = catalogue.contentGeneration();
    const std::uint64_t tuningGeneration = TuningGeneration();
    std::shared_ptr<Tables> tables;
    KeptCore* core = nullptr;
    if (!t_keptGone) {
        Kept& kept = TheKept();
        if (!kept.tables || kept.tables->catalogue != &catalogue || kept.tables->contentGeneration != contentGeneration ||
            kept.tables->tuningGeneration != tuningGeneration) {
            kept.Drop();
            kept.tables = std::make_shared<Tables>(catalogue, contentGeneration, tuningGeneration);
        }
        tables = kept.tables;
        if (!kept.cores.empty()) {
            core = kept.cores.back();
            kept.cores.pop_back();
        }
    } else {
        tables = std::make_shared<Tables>(catalogue, contentGeneration, tuningGeneration);
    }
    if (CardModelSeams::profile().get()) tables->tables.ForgetParagons();
    return Ptr(core ? core : new KeptCore(std::move(tables)));
}

void KeptCore::GiveBack::operator()(KeptCore* core) const noexcept {
    if (!core) return;
    if (!t_keptGone) {
        Kept& kept = TheKept();
        if (kept.tables == core->m_tables && kept.cores.size() < kKeptCores) {
            kept.cores.push_back(core);
            return;
        }
    }
    delete core;
}

}  // namespace Zeph
