#pragma once

// A watcher of a shown battle for the tests: it hears nothing by default and makes itself the
// card observer of every card drawn, so a test's watcher overrides only what it records.

#include <string>
#include <vector>

#include "combat/CombatInstance.h"
#include "combat/ICardObserver.h"
#include "combat/ICombatObserver.h"

namespace CombatTest {

class BattleCardWatcher : public Zeph::ICombatObserver, public Zeph::ICardObserver {
public:
    // --- the battle ---
    Zeph::ICombatController* controller() const override { return m_controller; }
    void setController(Zeph::ICombatController* c) override { m_controller = c; }
    void OnPhaseChanged(Zeph::CombatPhase, Zeph::CombatInstance&) override {}
    void OnTurnChanged(Zeph::PlayerTeam, int) override {}
    void OnCombatFinished() override {}
    void OnCombatDisposed() override {}
    void OnCombatEvent(Zeph::CombatEvent&, Zeph::CombatInstance&) override {}
    void OnPlayerDrewCard(Zeph::PlayerTeam, Zeph::CombatCardInstance& card) override { card.RegisterCardObserver(this); }
    float OnPlayerPlayedCard(Zeph::PlayerTeam, Zeph::CombatCardInstance&, const Zeph::WorldPosition&) override { return 0; }
    // --- its cards ---
    void OnHealthChanged(Zeph::CardInstance&, int, int, Zeph::DamageType) override {}
    void OnAttackChanged(Zeph::CardInstance&, int, int) override {}
    void OnSummoningSicknessChanged(Zeph::CardInstance&) override {}
    void OnDied(Zeph::CardInstance&) override {}
    void StopFX(const std::string&, Zeph::AnimActionID, bool, Zeph::AnimHint, const std::string&) override {}
    void StatusIcon(const std::string&, int, bool) override {}
    void HasSkill(Zeph::Skills, bool) override {}
    void SetTeamSkills(Zeph::CardInstance&, const std::vector<Zeph::CardSkill>&, bool) override {}
    void OnSilencedStatusChanged(Zeph::CardInstance&, bool) override {}
    void OnSkillCooldownChanged(Zeph::Skills, int, bool) override {}

private:
    Zeph::ICombatController* m_controller = nullptr;
};

}  // namespace CombatTest
