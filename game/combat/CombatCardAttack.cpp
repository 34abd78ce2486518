// What the presentation of a lane fight reads of a battle card: the animation names' side
// prefixes and the prediction of the attack's reaction animations.

#include <algorithm>
#include <cmath>

#include "cards/ParagonInstance.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/BattleShell.h"
#include "combat/ModifierKinds.h"
#include "combat/state/BattlePool.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

std::string CombatCardInstance::FixAnimPrefix(const std::string& animName, PlayerTeam cardTeam) {
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
            text.replace(pos, from.size(), to);
        return text;
    };
    if (cardTeam == PlayerTeam::AwayTeam) {
        if (animName.rfind("ME_", 0) == 0) return replaceAll(animName, "ME_", "THEM_");
    } else if (animName.rfind("THEM_", 0) == 0) {
        return replaceAll(animName, "THEM_", "ME_");
    }
    return animName;
}

std::vector<CombatReactionPair> CombatCardInstance::CombatSimulation(CombatCardInstance& attacker, CombatInstance& combat) {
    if (BattleShell* shell = combat.coreShell()) return shell->PredictAttack(attacker, *this);
    // A battle the core never took over carries no effects: only health counts.
    return CombatSimulation(attacker, *this, health(), 0.0, 0.0, false, false, false, false, 0.0,
                            &CombatCardInstance::CalcCombatSimulationSortOrder);
}

std::vector<CombatReactionPair> CombatCardInstance::CombatSimulation(
    CombatCardInstance& attacker, CombatCardInstance& targetCard, int targetHealth, double bp, double ff, bool,
    bool targetIsFrozen, bool targetIsPoisoned, bool, double pierce, const CalcCombatSimulationSortOrderFunc&) {
    using ID = CombatAnimID;
    std::vector<CombatReactionPair> L;
    double leech = 0;
    attacker.ForEachSlotSkill([&](int, const CardSkill& s) {
        if (s.skillID == Skills::Leech) leech = s.skillIntesity;
    });
    const double A = attacker.attack();
    double d = A - ff;
    const double c = ff - (A - pierce);
    if (ff > 0 && pierce > 0) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Forcefield_Pierced, false);
    if (ff > 0 && c > 0 && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Forcefield_Protected, false);
    bool flag = false;
    if (d >= 0) {
        if (bp > 0) {
            if (bp <= pierce && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Bulletproof_Pierced, false);
            d = d - (pierce > 0 ? bp - pierce : bp);
            flag = d > 0;
            if (d <= 0 && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Bulletproof_Protected, false);
        } else if (ff > 0 && c <= 0) {
            const bool wasEmpty = L.empty();
            L.emplace_back(wasEmpty ? ID::ATTACK_CardAhead : ID::None, ID::REACT_Forcefield_Depleted, !wasEmpty);
        }
    }
    const auto counter = targetCard.FindSkill(Skills::Counterattack);
    if (counter && d < targetHealth && counter->skillIntesity >= 1 && !targetIsFrozen) {
        if (L.empty())
            L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_CounterAttackWithDMG, false);
        else
            L.emplace_back(ID::None, ID::REACT_CounterAttackNoDMG, true);
        L.emplace_back(ID::REACT_Hit, ID::ATTACK_CardAhead, true);
    } else {
        AddSimpleAttackIfNoAttackAlready(L);
    }
    if (c <= 0 || flag) {
        bool hasPoison = false;
        attacker.ForEachSlotSkill([&](int, const CardSkill& s) {
            if (s.skillID == Skills::Poison) hasPoison = true;
        });
        if (hasPoison && !targetIsPoisoned) L.emplace_back(ID::None, ID::REACT_Poisoned, true);
        if (leech > 0) L.emplace_back(ID::REACT_Leech_Heal, ID::REACT_Leeched, true);
    }
    if (d < targetHealth && targetCard.FindSkill(Skills::Slime)) L.emplace_back(ID::REACT_Slime, ID::None, false);
    AddSimpleAttackIfNoAttackAlready(L);
    return L;
}

void CombatCardInstance::AddSimpleAttackIfNoAttackAlready(std::vector<CombatReactionPair>& reactionPairs) {
    if (reactionPairs.empty() || reactionPairs.front().attacker != CombatAnimID::ATTACK_CardAhead)
        reactionPairs.emplace_back(CombatAnimID::ATTACK_CardAhead, CombatAnimID::REACT_Hit, false);
}

int CombatCardInstance::CalcCombatSimulationSortOrder(CombatAnimID combatAnimID) {
    if (combatAnimID == CombatAnimID::None) return 0;
    const CombatAnimInfo* info = CombatServices::GetAnimInfo(combatAnimID);
    if (!info) return 0;
    int order = CombatServices::IsDamageReaction(info) ? 10 : 0;
    if (combatAnimID == CombatAnimID::REACT_Leeched) order -= 1;
    return order;
}

}  // namespace Zeph
