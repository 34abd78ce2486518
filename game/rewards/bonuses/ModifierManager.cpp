/*
 * Keeps the player's running bonuses and combines them into one modifier per identifier. Awake
 * hooks the manager into the save system, LoadModule then fills the definitions and starts
 * listening for finished combats. Load restores instances without resolving their definitions, so
 * it can run before LoadModule. Counting, merging, aggregation and saving all go through
 * activeBonuses, while time-window bonuses need no instance and are checked against the clock on
 * each query.
 */
#include "rewards/bonuses/ModifierManager.h"

#include <set>

#include "core/assets/VuAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "rewards/RewardManager.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "rules/time/VuContinuousTimeTracker.h"

ZEPH_REGISTER_COMPONENT(Zeph::ModifierManager, "Zeph.ModifierManager", Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Core::VuModifier;

// Forwards the save system's calls to the manager. It holds a plain reference, so it can be used
// only while the manager lives.
class ModifierManager::SaveAdapter : public Hexling::Core::Serialization::ISavableSystem {
public:
    explicit SaveAdapter(ModifierManager& owner) : m_owner(owner) {}
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override { m_owner.Save(context); }
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override { m_owner.Load(context); }

private:
    ModifierManager& m_owner;
};

ModifierManager::ModifierManager() = default;

// The registered callback captures this, so it has to be gone before the object is.
ModifierManager::~ModifierManager() { VuEvents::RemoveListener(*this); }

void ModifierManager::Awake() {
    VuBehaviourSingletonModule::Awake();
    if (GetAsIs() != this) return;   // a second manager stays unregistered
    m_saveAdapter = std::make_shared<SaveAdapter>(*this);
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct();
    saveSystem->RegisterSystem(m_saveAdapter);
    // When a save was loaded before this manager woke, its bonuses are taken from that last
    // context here.
    if (const auto& context = saveSystem->lastLoadingContext()) Load(*context);
}

Engine::Routine ModifierManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto loaded = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<BonusData>>(BONUSES_PATH);
    // Missing data leaves an empty definition list, and the module still reports success below.
    SetBonusData(loaded ? *loaded : std::vector<BonusData>{});
    // Removing first keeps a repeated load from registering twice, which would count one combat as
    // two battles.
    VuEvents::RemoveListener(*this);
    VuEvents::RegisterEventListener(EVENT_COMBAT_FINISHED, *this, Hexling::Core::EventWithoutMessage([this] { OnCombatFinished(); }));
    context.isSuccessful = true;
    co_return;
}

// Rebuilds the three definition containers together so that they agree. Instances that already
// resolved their definition keep the old one alive through their own shared pointer.
void ModifierManager::SetBonusData(std::vector<BonusData> definitions) {
    m_bonusData.clear();
    m_bonusDataInOrder.clear();
    m_timeWindowBonuses.clear();
    for (BonusData& definition : definitions) {
        auto shared = std::make_shared<const BonusData>(std::move(definition));
        const std::uint32_t key = HashedString(shared->id).AsUInt();
        // The map is keyed by the id's hash, so two ids with the same hash count as duplicates
        // too. A rejected definition also stays out of the two lists below.
        if (!m_bonusData.emplace(key, shared).second) {
            VuLogger::LogErrorFormat("Store", "[ModifierManager] Duplicate bonus id \"{0}\"; the first definition is kept", shared->id);
            continue;
        }
        m_bonusDataInOrder.push_back(shared);
        if (!shared->timeWindowID.empty()) m_timeWindowBonuses.push_back(shared);
    }
}

std::vector<std::shared_ptr<const BonusData>> ModifierManager::GetAllBonusData() const { return m_bonusDataInOrder; }

std::shared_ptr<const BonusData> ModifierManager::GetBonusData(const HashedString& bonusID) const {
    const auto found = m_bonusData.find(bonusID.AsUInt());
    return found == m_bonusData.end() ? nullptr : found->second;
}

// Returns a new list that shares the stored instances: changes to an element reach the manager,
// changes to the list do not. Each element has a definition, which is why callers here use
// definition() without a null check.
std::vector<std::shared_ptr<BonusInstance>> ModifierManager::activeBonuses() const {
    std::vector<std::shared_ptr<BonusInstance>> active;
    for (const auto& instance : m_bonusInstances) {
        if (instance && instance->definition() && instance->IsActive()) active.push_back(instance);
    }
    return active;
}

void ModifierManager::GiveBonus(std::shared_ptr<BonusInstance> instance) {
    if (!instance) return;
    const BonusData* given = instance->definition();
    if (given) {
        for (const auto& running : activeBonuses()) {
            const BonusData* data = running->definition();
            // The match is on effect and validity type, not on bonus id, so two differently named
            // bonuses with the same modifier merge. With 3 battles left, a bonus of 5 battles
            // makes 8. The instance passed in is then discarded and no bonusAdded event is sent.
            if (data->modifierID == given->modifierID && data->modifier == given->modifier &&
                running->validityType == given->validityType()) {
                running->ExtendBonus(*given);
                return;
            }
        }
    }
    // An instance without a definition is stored and announced too, but activeBonuses leaves it
    // out.
    m_bonusInstances.push_back(instance);
    VuEvents::DispatchEventWithNamedParameters(EVENT_BONUS_ADDED, PARAM_BONUS, instance);
}

VuModifier ModifierManager::GetAggregatedModifier(const HashedString& modifierID) const {
    VuModifier combined = VuModifier::Identity();
    for (const auto& instance : activeBonuses()) {
        const BonusData* data = instance->definition();
        if (HashedString(data->modifierID) == modifierID) combined = combined * data->modifier;
    }
    // Without a clock no window can be checked, so time-window bonuses then add nothing.
    if (auto* clock = Pemble::Unity::VuContinuousTimeTracker::Get()) {
        for (const auto& definition : m_timeWindowBonuses) {
            if (HashedString(definition->modifierID) != modifierID) continue;
            auto* group = clock->GetTimeRestrictionGroup(definition->timeWindowID);
            if (group && group->IsValid(group->currentTime())) combined = combined * definition->modifier;
        }
    }
    return combined;
}

std::shared_ptr<const BonusData> ModifierManager::GetValidTimeEvent() const {
    auto* clock = Pemble::Unity::VuContinuousTimeTracker::Get();
    if (!clock) return nullptr;
    for (const auto& definition : m_timeWindowBonuses) {
        auto* group = clock->GetTimeRestrictionGroup(definition->timeWindowID);
        if (group && group->IsValid(group->currentTime())) return definition;
    }
    return nullptr;
}

void ModifierManager::OnCombatFinished() {
    for (const auto& instance : activeBonuses()) {
        // activeBonuses has already left out instances with 0 battles, so the count stops at 0: a
        // bonus with 1 battle left drops to 0 here and is skipped next time.
        if (instance->validityType == BonusValidityType::battlesPlayed) --instance->battlesRemaining;
    }
}

void ModifierManager::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    std::vector<BonusInstance> saved;
    // Only the written copy is filtered; the list in memory keeps its expired entries.
    for (const auto& instance : activeBonuses()) saved.push_back(*instance);
    context.SaveObject(SAVE_KEY, saved);
}

void ModifierManager::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    const auto loaded = context.LoadObject<std::vector<BonusInstance>>(SAVE_KEY, {});
    // Loading replaces the held bonuses instead of adding to them, so loading twice does not
    // double them.
    m_bonusInstances.clear();
    for (const BonusInstance& instance : loaded) m_bonusInstances.push_back(std::make_shared<BonusInstance>(instance));
}

std::vector<std::string> ModifierManager::GetGivableBonusIDs() const {
    std::vector<std::string> ids;
    if (Hexling::Core::HexlingConstants::isProductionBuild) return ids;
    for (const auto& definition : m_bonusDataInOrder) {
        // A bonus that has just a time window is invalid by this test and is not offered, since an
        // instance of it would never be active.
        if (definition->validityType() != BonusValidityType::invalid) ids.push_back(definition->id);
    }
    return ids;
}

void ModifierManager::GiveBonusFromDeveloperConsole(const std::string& bonusID) {
    if (Hexling::Core::HexlingConstants::isProductionBuild) return;
    // The bonus goes through the reward manager as a normal reward of quantity 1 rather than
    // straight to GiveBonus.
    Hexling::Core::VuReward reward("Bonus", bonusID, "1");
    if (auto manager = RewardManager::GetOrConstruct()) manager->Award(reward);
}

}  // namespace Zeph
