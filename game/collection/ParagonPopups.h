#pragma once
// The paragon popups: the battle popup ("ui_paragon_battle_popup") shows one battle paragon's
// name, art, level, shard progress and health (green after an unlock or level-up); the level-up
// and unlock popup ("ui_paragon_level_unlock_popup") announces a paragon unlocked or risen a
// level and leads on to the battle popup. Both change nothing in the profile. A battle popup
// opened without a battle paragon logs and closes itself. Main thread only.
#include <memory>
#include <string>

#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "cards/ui/ParagonWidget.h"
#include "collection/ParagonEntries.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/resources/Prototype.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class ParagonBattlePopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_paragon_battle_popup";
    static constexpr const char* ARG_PARAGON_INSTANCE = "Instance";
    static constexpr const char* ARG_IS_UNLOCKED_OR_LEVEL_UP = "IsUnlockedOrLevelUp";

    // Authored with the template.
    std::shared_ptr<Engine::Prototype> proficiencyPrefab;
    Engine::Ref<Engine::Transform> profContent;
    Engine::Ref<Engine::UI::Text> catName, shardAmountText, healthText, levelText;
    Engine::Ref<Engine::UI::Slider> paragonTokenSlider;
    Engine::Ref<Engine::UI::Image> paragonShard, paragonImage;
    Engine::Ref<Engine::SceneObject> topArea, selectedHex;
    Engine::Ref<Engine::UI::ScrollRect> paragonTeamProficiencyScrollRect;
    float teamLerpDuration = 0.5f;

    // State.
    std::shared_ptr<ParagonInstance> Instance;
    ParagonDataPtr currentParagonData;
    std::shared_ptr<ParagonView> paragonView;
    int currentParagonLevel = 0;
    int level = 0;
    bool isUnlockedOrLevelUp = false;
    ProficiencyEntries teamProficiencyEntries;
    Engine::Ref<ParagonTeamProficiencyEntry> firstEntry;

    void BeginInitialize() override;
    void LateInitialize() override;                   // closes a popup opened without what it shows
    void RefreshTeamProficiencyEntries();
    void HideAllTeamProficiencyEntries();
    void OnParagonProficiencyEntryExpansionChanged(bool isExpanded, ParagonTeamProficiencyEntry& entry);

private:
    ParagonTeamProficiencyEntry* InstantiateTeamProficiencyEntry();
    Engine::Routine MoveTeamEntryToTop(ParagonTeamProficiencyEntry& entry);
    Engine::Routine FirstEntryExpanded();
    bool m_closeWhenShown = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    void LateTerminate() override;
};

class ParagonLevelUpUnlockPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_paragon_level_unlock_popup";
    static constexpr float POP_IN_DELAY = 0.5f;

    // Authored with the template.
    Engine::Ref<Engine::UI::Text> titleText, levelText, paragonName, unlockOrHeroLabel;
    Engine::Ref<Engine::UI::Image> paragonImage;
    Engine::Ref<Engine::SceneObject> sparkles;
    Engine::Ref<ParagonWidget> paragonWidget;
    Engine::Ref<Engine::UI::Button> battlePopupButton;

    // State.
    bool isUnlock = false;
    ParagonDataPtr data;
    int level = 0;

    void BeginInitialize() override;
    void LateInitialize() override;                   // closes a popup opened without what it shows
    void LateTerminate() override;
    void SpawnParagonBattlePopup();
    Engine::Routine SlowPopIn();

private:
    bool m_closeWhenShown = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
