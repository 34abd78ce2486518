/*
 * Decides how a bonus runs out: battles win over a duration, and a time window alone gives
 * invalid.
 */
#include "rewards/bonuses/BonusData.h"

namespace Zeph {

BonusValidityType BonusData::validityType() const {
    if (battlesToPlay >= 1) return BonusValidityType::battlesPlayed;
    if (bonusDuration > Hexling::Core::TimeSpan::Zero()) return BonusValidityType::continuousTime;
    return BonusValidityType::invalid;
}

}  // namespace Zeph
