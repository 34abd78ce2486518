/*
 * Estimates how much a skill adds to a card's or deck's power. A CardSkill looks up its static
 * definition in the catalogue, changes the sickness or weight for a few skills, and hands over to
 * SkillData, which answers through the reference argument. Card skills are weighed by the casts
 * that fit into the tuned number of turns, team skills by intensity and weight alone.
 */
#include "cards/SkillData.h"

#include "cards/CardTuning.h"
#include "cards/CharacterManager.h"

namespace Zeph {

// ---- Power formulas ------------------------------------------------------------------------

void SkillData::CalculateSkillPowerContribution(int skillIntensity, int skillCooldown, int summoningSickness,
                                                int weightOverride, int& rawContribution) const {
    rawContribution = AdjustContribution(skillIntensity, skillCooldown, summoningSickness, weightOverride,
                                         rawPowerContribution);
}

int SkillData::AdjustContribution(int skillIntensity, int skillCooldown, int summoningSickness, int weightOverride,
                                  int baseContribution) const {
    const int turns = CardTuning::GetInt("deckPowerBaseTurns");
    if (weightOverride == 0 && baseContribution == 0) return 0;
    // A zero or negative override falls back to the base weight.
    const int weight = weightOverride >= 1 ? weightOverride : baseContribution;
    const int cd = skillCooldown > 1 ? skillCooldown : 1;
    // Unsigned wrap keeps the 32-bit arithmetic defined for out-of-range tuning values.
    const int casts = static_cast<int>(static_cast<unsigned>(turns) - static_cast<unsigned>(summoningSickness)) / cd;
    // With 10 turns, sickness 1, cooldown 3 and weight 5, 9 / 3 = 3 casts plus one give 5 * 4 =
    // 20; intensity takes no part in this branch.
    if (cd >= 2) return static_cast<int>(static_cast<unsigned>(weight) * static_cast<unsigned>(casts + 1));
    const int castCount = casts == 0 ? 1 : casts;
    // An override stands in for the intensity as well as the weight, so intensity counts only with
    // the base weight.
    const int intensityFactor = weightOverride < 1 ? skillIntensity : 1;
    return static_cast<int>(static_cast<unsigned>(weight) * static_cast<unsigned>(castCount) *
                            static_cast<unsigned>(intensityFactor));
}

void SkillData::CalculateTeamSkillPowerContribution(int skillIntensity, int skillCooldown, int summoningSickness,
                                                    int weightOverride, int& rawContribution) const {
    rawContribution = AdjustTeamContribution(skillIntensity, skillCooldown, summoningSickness, weightOverride,
                                             teamAttackContribution);
}

int SkillData::AdjustTeamContribution(int skillIntensity, int, int, int, int baseContribution) const {
    // The weight is squared: intensity 2 and weight 3 give 2 * 3 * 3 = 18.
    return static_cast<int>(static_cast<unsigned>(skillIntensity) * static_cast<unsigned>(baseContribution) *
                            static_cast<unsigned>(baseContribution));
}

void CardSkill::CalculateSkillPowerContribution(int& rawContribution, int summoningSickness, int attack) const {
    rawContribution = 0;
    auto catalogue = CharacterManager::GetAsIs();
    if (!catalogue) return;
    auto definition = catalogue->GetSkillData(skillID);
    if (!definition) return;
    int sickness = summoningSickness;
    int weightOverride = 0;
    switch (skillID) {
        case Skills::Inspire: sickness = summoningSickness - 1; break;
        // Attack 4 gives weight 20; attack 0 leaves the override at 0, so the definition's own
        // weight and the intensity apply.
        case Skills::DoubleAttack: weightOverride = 5 * attack; break;
        case Skills::Adapt: sickness = 10; break;
        default: break;
    }
    definition->CalculateSkillPowerContribution(skillIntesity, coolDown, sickness, weightOverride, rawContribution);
}

int CardSkill::AdjustContribution(int baseContribution) const {
    if (baseContribution == 0) return 0;
    if (coolDown < 1) return baseContribution * skillIntesity;
    // Base 10 with cooldown 3 gives 7, whatever the intensity.
    return baseContribution - coolDown;
}

}  // namespace Zeph
