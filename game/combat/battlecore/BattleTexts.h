#pragma once

// The presentation's texts for what the battle core tells its sink, made from the
// catalogue as CombatInstance's cards make them: the status icon of an effect, the effect a
// card stops showing when an effect is taken off, and the name of an attack animation of a
// drawn variant. Only a battle that is shown asks for them.

#include <optional>
#include <string>

#include "cards/SkillData.h"

namespace Zeph {
class CharacterManager;
class CombatAnimInfo;
}  // namespace Zeph

namespace Zeph::BattleCore {

// An effect taken off a card: the effect to stop (a "REACT_" name read as "STATUS_"), its
// action and the status icon it showed.
struct StopEffectText {
    std::string fx;
    AnimActionID action = AnimActionID::None;
    std::string statusIcon;
};

// None when the skill shows no icon.
std::optional<std::string> StatusIconName(const CharacterManager& catalogue, Skills skill);
// None when taking the effect off shows nothing.
std::optional<StopEffectText> StopEffect(const CharacterManager& catalogue, Skills skill);
// The same from a skill's definition as a battle holds it (none without one) and, for poison,
// the poisoned reaction's animation entry (none without one).
std::optional<std::string> StatusIconName(const SkillData* definition);
std::optional<StopEffectText> StopEffect(const SkillData* definition, Skills skill, const CombatAnimInfo* poisoned);
// The animation's name for a drawn variant (its prefix and the number when it has variants).
std::string AttackAnimName(const CombatAnimInfo* info, int variant);

}  // namespace Zeph::BattleCore
