#pragma once

// Observer of one battle card: told of its health, attack, sickness, silence, status effects
// and cooldowns. Implemented by the card widget of the presentation and by the battle side
// (to count the opponent's defeated cards). Called synchronously, in registration order, on
// the main thread, from inside the operation that changed the card.

#include <string>
#include <vector>

#include "cards/SkillData.h"
#include "combat/battlecore/BattleKinds.h"

namespace Zeph {

class CardInstance;

// Presentation hint passed when a status effect is taken off a card (the battle core's).
using AnimHint = BattleCore::AnimHint;


class ICardObserver {
public:
    virtual ~ICardObserver() = default;
    virtual void OnHealthChanged(CardInstance& card, int previousHealth, int previousTickHealth, DamageType type) = 0;
    virtual void OnAttackChanged(CardInstance& card, int valueLastFrame, int previousValue) = 0;
    virtual void OnSummoningSicknessChanged(CardInstance& card) = 0;
    virtual void OnDied(CardInstance& card) = 0;
    virtual void StopFX(const std::string& fxName, AnimActionID animActionID, bool triggerEndAnims, AnimHint hint,
                        const std::string& statusIconName) = 0;
    virtual void StatusIcon(const std::string& statusIconName, int statusIconAmount, bool enable) = 0;
    virtual void HasSkill(Skills skill, bool hasSkill) = 0;
    virtual void SetTeamSkills(CardInstance& card, const std::vector<CardSkill>& teamSkills, bool isPlayersTurn) = 0;
    virtual void OnSilencedStatusChanged(CardInstance& card, bool isSilenced) = 0;
    virtual void OnSkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn) = 0;
};

}  // namespace Zeph
