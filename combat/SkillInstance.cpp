/*
 * Prepares one cast from its skill entry, turns its target kind into a list of battle cards, and
 * takes its recorded modifiers back out of the battle. Initialize has to run before
 * AddSkillToTarget, since target choice reads the definition, team and caster it stores. Modifiers
 * gathered through AddTargetModifier stay listed until Dispose, so Remove must come before
 * Dispose, while the list still names them.
 */
#include "combat/SkillInstance.h"

#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/PlayerInstance.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::VuLogger;

// A missing team becomes None, which the ally filters below read as no restriction. The definition
// may be null, so AddSkillToTarget tests it and then returns no targets.
void SkillInstance::InitializeCommon(const CardSkill& cardSkill) {
    skillData = CombatServices::GetSkillData(cardSkill.skillID);
    skillTeam = cardSkill.team.value_or(CardTeam::None);
    coolDown = cardSkill.coolDown;
    intensity = cardSkill.skillIntesity;
}

void SkillInstance::Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) {
    InitializeCommon(cardSkill);
    selfCardInstance = cardInstance;
}

void SkillInstance::Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) {
    InitializeCommon(cardSkill);
    selfParagonInstance = paragonInstance;
}

void SkillInstance::Dispose() {
    targettedMods.clear();
    skillData = nullptr;
    selfCardInstance = nullptr;
    selfParagonInstance = nullptr;
}

void SkillInstance::AddTargetModifier(const Pemble::Core::VuTargetedModifier& mod) { targettedMods.push_back(mod); }

// The list itself is left as it was; only Dispose empties it.
void SkillInstance::Remove(CombatInstance& combat) { combat.RemoveModifiersFromGroup(targettedMods); }

// The range is tested before the row is indexed, so callers may pass lane - 1 or lane + 1
// unchecked. Health is not looked at here, unlike in the directOpponent case.
bool SkillInstance::IsSuitableForCloseOpponent(int cardIndex, const std::vector<std::shared_ptr<CombatCardInstance>>& row) {
    return cardIndex >= 0 && cardIndex < static_cast<int>(row.size()) && row[cardIndex] &&
           row[cardIndex]->invisibilityCounter < 1;
}

PooledVector<CombatCardInstance*> SkillInstance::AddSkillToTarget(CombatInstance& combat, bool isParagon) {
    PooledVector<CombatCardInstance*> targets;
    if (!skillData) return targets;
    // A cast may pick targets in its definition's phase, in any phase if that definition says
    // Setup, or whenever the caller passes isParagon. Otherwise the mismatch is logged and the
    // list stays empty.
    if (combat.phase() != skillData->activationPhase && skillData->activationPhase != CombatPhase::Setup && !isParagon) {
        VuLogger::LogErrorFormat("Combat",
                                 "Calling AddSkillToTarget at an unexpected time ({0}=={1} || {1}=={2} || isParagon==true) is false",
                                 CombatServices::PhaseName(combat.phase()), CombatServices::PhaseName(skillData->activationPhase),
                                 CombatServices::PhaseName(CombatPhase::Setup));
        return targets;
    }
    PlayerInstance* current = combat.GetCurrentPlayerInstance();
    PlayerInstance* opposing = combat.GetOpposingPlayerInstance();
    if (!current || !opposing) return targets;
    const auto& own = current->fieldCards();
    const auto& other = opposing->fieldCards();
    const int lane = combat.directCard;

    switch (skillData->target) {
        case SkillTarget::self:
        case SkillTarget::passiveSelf:
            targets.push_back(selfCardInstance);
            break;
        case SkillTarget::opponent:
            if (!other.empty()) targets.push_back(opposing->GetRandomFieldCard(skillTeam, false).get());
            break;
        case SkillTarget::directOpponent:
            if (lane >= 0 && lane < static_cast<int>(other.size()) && other[lane] && other[lane]->health() >= 1)
                targets.push_back(other[lane].get());
            break;
        case SkillTarget::closeOpponent:
            targets.reserve(3);
            // The facing lane comes first, then the lower and the higher neighbour. With lane 0
            // and two visible cards, index -1 is rejected and the result is cards 0 and 1.
            for (int index : {lane, lane - 1, lane + 1})
                if (IsSuitableForCloseOpponent(index, other)) targets.push_back(other[index].get());
            break;
        case SkillTarget::opponentAll:
            targets.reserve(other.size());
            for (const auto& card : other)
                if (card->health() >= 1 && card->invisibilityCounter < 1) targets.push_back(card.get());
            break;
        case SkillTarget::ally:
            if (!own.empty()) targets.push_back(current->GetRandomFieldCard(skillTeam, false).get());
            break;
        case SkillTarget::allyAll:
            targets.reserve(own.size());
            for (const auto& card : own)
                if (skillTeam == CardTeam::None || (card->data() && card->data()->team == skillTeam))
                    targets.push_back(card.get());
            break;
        case SkillTarget::closeTeam: {
            // Neighbours are counted from the caster's own lane number, not from
            // combat.directCard. Without a caster card the value is -1, so index -2 fails and only
            // index 0 can fit.
            const int ownLane = selfCardInstance ? selfCardInstance->directCardNumber : -1;
            auto fits = [&](int index) {
                return index >= 0 && index < static_cast<int>(own.size()) && own[index] &&
                       (skillTeam == CardTeam::None || (own[index]->data() && own[index]->data()->team == skillTeam));
            };
            if (fits(ownLane - 1)) targets.push_back(own[ownLane - 1].get());
            if (fits(ownLane + 1)) targets.push_back(own[ownLane + 1].get());
            break;
        }
        default:
            break;
    }
    return targets;
}

}  // namespace Zeph
