// A battle card's lane fight: its attacks this turn, one attack on a card (with the follow-ups
// handed to the event runner) or on the paragon, a hit or a counter-attack taken, and what the
// presentation reads of a fight: the animation names' side prefixes and the prediction of the
// attack's reaction animations. The attacks are the battle core's rules on the core's cards.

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

// Only a name that starts with the other side's prefix is changed, but then each occurrence in it
// is replaced. For the away team "ME_Hit" becomes "THEM_Hit"; a name without that prefix comes
// back as it is.
std::string CombatCardInstance::FixAnimPrefix(const std::string& animName, PlayerTeam cardTeam) {
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text, so a replacement is not scanned again.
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

// --- attacks ----------------------------------------------------------------------------------

// Outside a battle a card has no effects: only its sickness and its double attack's cooldown count.
int CombatCardInstance::CanCardAttack(CombatInstance&) {
    if (BattleCore::Battle* core = Core()) {
        const int attacks = core->AttacksNow(m_ref);
        Settle();
        return attacks;
    }
    // From here the card has no core, and its own sickness and cooldown fields decide.
    if (m_summoningSickness >= 1) return 0;
    int result = 1;
    for (int i = 0; i < 3; ++i) {
        const CardSkill skill = GetCardSkill(i);
        if (skill.skillID != Skills::DoubleAttack) continue;
        int* rounds = m_skillCooldown.Find("DoubleAttack");
        // No entry yet means the double attack is ready. Asking is what starts the cooldown: with
        // a coolDown of 2 the first call returns 2, and the next returns 1 unless the entry has
        // been lowered to zero in between.
        if (!rounds) {
            m_skillCooldown["DoubleAttack"] = skill.coolDown;
            return 2;
        }
        if (*rounds <= 0) {
            *rounds = skill.coolDown;
            result = 2;
        }
    }
    return result;
}

ActionInfoPtr CombatCardInstance::AttackCard(CombatCardInstance& card, CombatInstance&) {
    BattleCore::Battle* core = Core();
    // Both cards must belong to the same shell, because the two refs are handed to one core.
    // Otherwise nothing is fought and the caller gets null.
    if (!core || card.m_shell != m_shell) return nullptr;
    std::array<BattleCore::FollowUp, 4> followUps{};
    const int count = core->AttackBetweenSteps(m_ref, card.m_ref, followUps);
    Settle();
    return m_shell->FollowUpActions(followUps, count);
}

bool CombatCardInstance::ReceiveDamage(int damage, double pierceValue, CombatInstance&) {
    BattleCore::Battle* core = Core();
    // Without a core, pierceValue plays no part, and a card with no health left or a damage of
    // zero or less reports false.
    if (!core) {
        if (m_health <= 0 || damage <= 0) return false;
        ApplyDamage(DamageEvent::FromCard(damage));
        return true;
    }
    const bool dealt = core->ReceiveHit(m_ref, damage, pierceValue);
    Settle();
    return dealt;
}

void CombatCardInstance::ReceiveCounterAttack(double damage, CombatInstance&) {
    // A card already at zero health takes no counter damage. The fraction is cut off below, so 2.9
    // deals 2, and without a definition for the counter skill nothing is dealt.
    if (health() < 1) return;
    if (const SkillData* counter = CombatServices::GetSkillData(Skills::Counterattack))
        ApplyDamage(DamageEvent::FromSkill(static_cast<int>(damage), *counter));
}

void CombatCardInstance::AttackParagon(ParagonInstance& paragon, CombatInstance&) {
    BattleCore::Battle* core = Core();
    if (!core) return;
    const PlayerTeam side = paragon.playerTeam == PlayerTeam::AwayTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
    // The paragon must be the very object the shell holds for that side, since the core is told
    // only the side and not the paragon.
    if (m_shell->ParagonOf(side) != &paragon) return;
    core->AttackParagonBetweenSteps(m_ref, m_shell->SideOf(side));
    Settle();
}

// Each action but the last runs the function it had and then hands on the next one: performing
// the first leads through them all in list order.
void CombatCardInstance::ReboxActionInfoFunctions(std::vector<ActionInfoPtr>& nextActionInfos) {
    if (nextActionInfos.size() < 2) return;
    // The test lowers i before the body runs, so the loop starts at the last but one action and
    // ends at 0. With three actions it wraps index 1, then 0, and leaves index 2 untouched.
    for (std::size_t i = nextActionInfos.size() - 1; i-- > 0;) {
        // The old function is taken out before the slot is overwritten, as the new one calls it.
        // Whatever action the old one returns is dropped in favour of the next in the list.
        ActionInfo::ActionFunc own = std::move(nextActionInfos[i]->actionFunc);
        ActionInfoPtr next = nextActionInfos[i + 1];
        nextActionInfos[i]->actionFunc = [own = std::move(own), next]() -> ActionInfoPtr {
            if (own) own();
            return next;
        };
    }
}

// --- what the presentation reads ---------------------------------------------------------------

std::vector<CombatReactionPair> CombatCardInstance::CombatSimulation(CombatCardInstance& attacker, CombatInstance& combat) {
    if (BattleShell* shell = combat.coreShell()) return shell->PredictAttack(attacker, *this);
    // A battle the core never took over carries no effects: only health counts.
    return CombatSimulation(attacker, *this, health(), 0.0, 0.0, TargetMark::None, 0.0, &CombatCardInstance::CalcCombatSimulationSortOrder);
}

// Builds the reaction pairs in the order they are appended. The first pair carries the attacker's
// attack animation, which is why the later steps keep checking whether the list is still empty.
std::vector<CombatReactionPair> CombatCardInstance::CombatSimulation(
    CombatCardInstance& attacker, CombatCardInstance& targetCard, int targetHealth, double bp, double ff, TargetMark marks,
    double pierce, const CalcCombatSimulationSortOrderFunc&) {
    // The silenced and counter-attacked marks and the order function change nothing here.
    const bool targetIsFrozen = HasMark(marks, TargetMark::Frozen);
    const bool targetIsPoisoned = HasMark(marks, TargetMark::Poisoned);
    using ID = CombatAnimID;
    std::vector<CombatReactionPair> L;
    double leech = 0;
    attacker.ForEachSlotSkill([&](int, const CardSkill& s) {
        if (s.skillID == Skills::Leech) leech = s.skillIntesity;
    });
    const double A = attacker.attack();
    double d = A - ff;
    // d is the attack left after ff; c is how far ff exceeds the attack without its piercing part.
    // Attack 5, ff 3 and pierce 1 give d = 2 and c = -1; attack 3, ff 5 and no pierce give d = -2
    // and c = 2, the protected case.
    const double c = ff - (A - pierce);
    if (ff > 0 && pierce > 0) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Forcefield_Pierced, false);
    if (ff > 0 && c > 0 && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Forcefield_Protected, false);
    bool flag = false;
    if (d >= 0) {
        if (bp > 0) {
            if (bp <= pierce && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Bulletproof_Pierced, false);
            // Pierce lowers what bp takes off: d = 5, bp = 3 and pierce = 1 leave 5 - 2 = 3. The
            // flag then records that damage got through, which the poison and leech step below
            // reads.
            d = d - (pierce > 0 ? bp - pierce : bp);
            flag = d > 0;
            if (d <= 0 && L.empty()) L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_Bulletproof_Protected, false);
        } else if (ff > 0 && c <= 0) {
            // After a pierced pair the attack animation is already in the list, so this pair gets
            // None on the attacker's side instead of a second attack.
            const bool wasEmpty = L.empty();
            L.emplace_back(wasEmpty ? ID::ATTACK_CardAhead : ID::None, ID::REACT_Forcefield_Depleted, !wasEmpty);
        }
    }
    const auto counter = targetCard.FindSkill(Skills::Counterattack);
    // The target strikes back only if it survives: with d = 3 it needs at least 4 health. Being
    // frozen or having a counter intensity below 1 also rules it out.
    if (counter && d < targetHealth && counter->skillIntesity >= 1 && !targetIsFrozen) {
        if (L.empty())
            L.emplace_back(ID::ATTACK_CardAhead, ID::REACT_CounterAttackWithDMG, false);
        else
            L.emplace_back(ID::None, ID::REACT_CounterAttackNoDMG, true);
        // The roles are swapped in this pair: the target plays the attack and the attacker the
        // hit.
        L.emplace_back(ID::REACT_Hit, ID::ATTACK_CardAhead, true);
    } else {
        // Added here and not just at the end, so that the attack stands before any poison, leech
        // or slime pair.
        AddSimpleAttackIfNoAttackAlready(L);
    }
    if (c <= 0 || flag) {
        bool hasPoison = false;
        attacker.ForEachSlotSkill([&](int, const CardSkill& s) {
            if (s.skillID == Skills::Poison) hasPoison = true;
        });
        // A target that is already poisoned shows no new poison reaction.
        if (hasPoison && !targetIsPoisoned) L.emplace_back(ID::None, ID::REACT_Poisoned, true);
        if (leech > 0) L.emplace_back(ID::REACT_Leech_Heal, ID::REACT_Leeched, true);
    }
    // Slime, like the counter, needs a target that outlives the hit.
    if (d < targetHealth && targetCard.FindSkill(Skills::Slime)) L.emplace_back(ID::REACT_Slime, ID::None, false);
    AddSimpleAttackIfNoAttackAlready(L);
    return L;
}

void CombatCardInstance::AddSimpleAttackIfNoAttackAlready(std::vector<CombatReactionPair>& reactionPairs) {
    // Only the front pair is looked at, so this relies on an attack pair being the first one
    // appended.
    if (reactionPairs.empty() || reactionPairs.front().attacker != CombatAnimID::ATTACK_CardAhead)
        reactionPairs.emplace_back(CombatAnimID::ATTACK_CardAhead, CombatAnimID::REACT_Hit, false);
}

int CombatCardInstance::CalcCombatSimulationSortOrder(CombatAnimID combatAnimID) {
    if (combatAnimID == CombatAnimID::None) return 0;
    const CombatAnimInfo* info = CombatServices::GetAnimInfo(combatAnimID);
    if (!info) return 0;
    // Damage reactions get 10 and others 0, and REACT_Leeched lands one below its group. None and
    // ids without animation info give 0.
    int order = CombatServices::IsDamageReaction(info) ? 10 : 0;
    if (combatAnimID == CombatAnimID::REACT_Leeched) order -= 1;
    return order;
}

}  // namespace Zeph
