/*
 * Looks up effect, action, icon and animation names in skill and animation data, giving nullopt or
 * an empty string when there is no name to use.
 */
#include "combat/core/BattleTexts.h"

#include "cards/CharacterManager.h"
#include "cards/CombatAnimInfo.h"

namespace Zeph::BattleCore {

std::optional<std::string> StatusIconName(const CharacterManager& catalogue, Skills skill) {
    if (skill == Skills::none) return std::nullopt;
    const auto def = catalogue.GetSkillData(skill);
    if (!def || !def->useStatusIcon) return std::nullopt;
    return def->icon;
}

std::optional<StopEffectText> StopEffect(const CharacterManager& catalogue, Skills skill) {
    const auto def = skill == Skills::none ? nullptr : catalogue.GetSkillData(skill);
    // A missing definition counts as target 0, outside 1 to 10, so the first branch never
    // dereferences a null def.
    const int target = def ? static_cast<int>(def->target) : 0;
    StopEffectText text;
    if (target >= 1 && target <= 10) {
        text.fx = def->reactFXName;
        text.action = def->animActionID;
    } else if (skill == Skills::Poison) {
        if (const CombatAnimInfo* info = catalogue.GetAnimInfo(CombatAnimID::REACT_Poisoned)) {
            text.fx = info->animName;
            text.action = info->animActionID;
        }
    }
    if (text.fx.empty()) return std::nullopt;
    // Only a leading prefix is swapped: REACT_Burn becomes STATUS_Burn, 6 being the prefix's
    // length.
    if (text.fx.rfind("REACT_", 0) == 0) text.fx = "STATUS_" + text.fx.substr(6);
    // Poison can get here without a definition, hence the second test of def.
    if (def && def->useStatusIcon) text.statusIcon = def->icon;
    return text;
}

std::string AttackAnimName(const CombatAnimInfo* info, int variant) {
    if (!info) return {};
    // Prefix Hit with variant 2 gives Hit2; variant is not checked against the count.
    if (info->randomVariantCount >= 1) return info->randomAnimPrefix + std::to_string(variant);
    return info->animName;
}

}  // namespace Zeph::BattleCore
