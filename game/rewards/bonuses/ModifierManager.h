#pragma once
// ModifierManager: the bonus manager. It loads the bonus definitions, keeps the player's bonus
// instances (saved under "bonusInstances"), extends a bonus given again instead of running a
// second copy, counts per-battle bonuses down on "combatFinished", and answers the aggregated
// modifier of a modifier identifier: every running bonus that feeds it, and every time-window
// bonus whose window is open, combined (identity when none).
//
// A scene-placed singleton module and a savable system. Expired instances stay in the list
// while the game runs and are dropped at the next save. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "persistence/save/ISavableSystem.h"
#include "rewards/bonuses/BonusData.h"
#include "rewards/bonuses/BonusInstance.h"
#include "rules/modifiers/VuModifier.h"

namespace Zeph {

class ModifierManager : public Hexling::Unity::VuBehaviourSingletonModule<ModifierManager>,
                        public Hexling::Core::IEventListener {
public:
    static constexpr const char* BONUSES_PATH = "StaticData/Bonuses";
    static constexpr const char* SAVE_KEY = "bonusInstances";
    static constexpr const char* EVENT_BONUS_ADDED = "bonusAdded";
    static constexpr const char* PARAM_BONUS = "bonus";
    static constexpr const char* EVENT_COMBAT_FINISHED = "combatFinished";

    ModifierManager();
    ~ModifierManager() override;

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;  // finishes in its first step
    void SetBonusData(std::vector<BonusData> definitions);   // replaces the definitions (load, tools, tests)

    std::shared_ptr<const BonusData> GetBonusData(const Hexling::Core::HashedString& bonusID) const;
    std::vector<std::shared_ptr<const BonusData>> GetAllBonusData() const;   // in file order
    void GiveBonus(std::shared_ptr<BonusInstance> instance);
    Pemble::Core::VuModifier GetAggregatedModifier(const Hexling::Core::HashedString& modifierID) const;
    std::shared_ptr<const BonusData> GetValidTimeEvent() const;      // first open time window; none
    std::vector<std::shared_ptr<BonusInstance>> activeBonuses() const;
    const std::vector<std::shared_ptr<BonusInstance>>& bonusInstances() const { return m_bonusInstances; }
    const std::vector<std::shared_ptr<const BonusData>>& timeWindowBonuses() const { return m_timeWindowBonuses; }

    void Save(Hexling::Core::Serialization::VuSavingContext& context);
    void Load(Hexling::Core::Serialization::VuLoadingContext& context);
    void OnCombatFinished();                                  // the battle countdown
    // The ids the developer console's "Give Bonus" button offers (validity not invalid); empty
    // in production builds. Choosing one grants the reward Category "Bonus", Item the id.
    std::vector<std::string> GetGivableBonusIDs() const;
    static void GiveBonusFromDeveloperConsole(const std::string& bonusID);

protected:
    void Awake() override;

private:
    class SaveAdapter;
    std::map<std::uint32_t, std::shared_ptr<const BonusData>> m_bonusData;
    std::vector<std::shared_ptr<const BonusData>> m_bonusDataInOrder;
    std::vector<std::shared_ptr<BonusInstance>> m_bonusInstances;
    std::vector<std::shared_ptr<const BonusData>> m_timeWindowBonuses;
    std::shared_ptr<SaveAdapter> m_saveAdapter;
};

}  // namespace Zeph
