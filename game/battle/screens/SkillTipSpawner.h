#pragma once
// SkillTipSpawner: decides when a skill tip is due. One per battle, made by the battle scene's
// importer; a card landing on the field (either side) raises at most one tip, for its first
// skill in slot order whose base skill the profile has not been taught and whose first tip page
// exists. Tips stop when the "SkillTips" lock is closed, the player turned them off, the battle
// is being skipped, or the battle's tip cap ("maxSkillTipsPerPVE" / "maxSkillTipsPerPVP") is
// reached. Main thread only.
#include <memory>
#include <vector>

#include "cards/SkillData.h"
#include "combat/ICombatObserver.h"
#include "core/events/IEventListener.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

class CardInstance;
class CardUI;

class SkillTipSpawner final : public ICombatObserver, public Hexling::Core::IEventListener {
public:
    static constexpr const char* SKILL_TIPS_CONTENT_LOCK = "SkillTips";
    static constexpr const char* EVENT_CARD_UI_PLAYED_TO_FIELD = "cardUIPlayedToField";

    static void RegisterType();   // importable by the battle scene

    bool hasRegisteredEvents = false;
    int tipsSpawnedThisCombat = 0;

    static int GetMaximumSpawnsForCombat();                          // by the current battle's type
    static bool ShouldShowTipForSkill(const SkillData* skill);
    void ShowTipForSkill(Skills skill, Engine::SceneObject* widgetRoot);
    // The scene object of the card widget's skill icon in that slot; none past its icons.
    static Engine::SceneObject* GetSkillWidgetRoot(const CardUI* cardWidget, int skillIndex);
    // A card reached the field; `skillWidgetRoots` are its card widget's skill icons by slot
    // (shorter lists, and missing entries, give tips without a pointer).
    void OnCardPlayedToField(const CardInstance& card, const std::vector<Engine::SceneObject*>& skillWidgetRoots);

    ICombatController* controller() const override { return m_controller; }
    void setController(ICombatController* controller) override { m_controller = controller; }
    void OnPhaseChanged(CombatPhase phase, CombatInstance& combatInstance) override;
    void OnTurnChanged(PlayerTeam, int) override {}
    void OnCombatFinished() override {}
    void OnCombatDisposed() override;
    void OnCombatEvent(CombatEvent&, CombatInstance&) override {}
    void OnPlayerDrewCard(PlayerTeam, CombatCardInstance&) override {}
    float OnPlayerPlayedCard(PlayerTeam, CombatCardInstance&, const WorldPosition&) override { return 0.0f; }

    ~SkillTipSpawner() override;

private:
    bool TipsAllowed() const;
    ICombatController* m_controller = nullptr;
};

}  // namespace Zeph
