/*
 * Turns catalogue entries into the names a shown battle plays. The overloads taking the catalogue
 * only look entries up and pass raw pointers to the overloads that hold the rules, so a caller
 * already holding a definition gets the same answer. A null entry yields no text rather than an
 * error.
 */
#include "combat/battlecore/BattleTexts.h"

#include "cards/CharacterManager.h"
#include "cards/CombatAnimInfo.h"

namespace Zeph::BattleCore {

std::optional<std::string> StatusIconName(const CharacterManager& catalogue, Skills skill) {
    if (skill == Skills::none) return std::nullopt;
    return StatusIconName(catalogue.GetSkillData(skill).get());
}

std::optional<StopEffectText> StopEffect(const CharacterManager& catalogue, Skills skill) {
    // Held in a local so the definition outlives the raw pointer passed below.
    const auto def = skill == Skills::none ? nullptr : catalogue.GetSkillData(skill);
    return StopEffect(def.get(), skill, skill == Skills::Poison ? catalogue.GetAnimInfo(CombatAnimID::REACT_Poisoned) : nullptr);
}

std::optional<std::string> StatusIconName(const SkillData* definition) {
    if (!definition || !definition->useStatusIcon) return std::nullopt;
    return definition->icon;
}

std::optional<StopEffectText> StopEffect(const SkillData* def, Skills skill, const CombatAnimInfo* poisoned) {
    const int target = def ? static_cast<int>(def->target) : 0;
    StopEffectText text;
    // A target outside 1 to 10, or no definition (0), leaves only poison with an effect to stop.
    if (target >= 1 && target <= 10) {
        text.fx = def->reactFXName;
        text.action = def->animActionID;
    } else if (skill == Skills::Poison && poisoned) {
        text.fx = poisoned->animName;
        text.action = poisoned->animActionID;
    }
    // Without an effect name the icon is dropped too.
    if (text.fx.empty()) return std::nullopt;
    // Only a leading match counts: "REACT_Poisoned" loses 6 characters and becomes
    // "STATUS_Poisoned".
    if (text.fx.rfind("REACT_", 0) == 0) text.fx = "STATUS_" + text.fx.substr(6);
    if (def && def->useStatusIcon) text.statusIcon = def->icon;
    return text;
}

std::string AttackAnimName(const CombatAnimInfo* info, int variant) {
    if (!info) return {};
    // Prefix "Hit" with variant 2 gives "Hit2"; with a count of 0 the variant is ignored.
    if (info->randomVariantCount >= 1) return info->randomAnimPrefix + std::to_string(variant);
    return info->animName;
}

}  // namespace Zeph::BattleCore
