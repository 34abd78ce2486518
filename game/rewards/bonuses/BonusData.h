#pragma once
// BonusData: a static bonus definition of "StaticData/Bonuses". A bonus feeds one modifier
// identifier ("Currency_Soft", "CombatCardAttack_Feline", ...) with its modifier while it runs:
// for a number of battles, for a span of play-clock time, or (with a time window) while a named
// availability window of the play-time clock is open.
#include <cstdint>
#include <string>

#include "core/base/TimeSpan.h"
#include "core/json/JsonRecord.h"
#include "rules/modifiers/VuModifier.h"

namespace Zeph {

enum class BonusValidityType : std::int32_t { invalid = 0, continuousTime = 1, battlesPlayed = 2 };

struct BonusData {
    std::string id;
    std::string modifierID;
    Pemble::Core::VuModifier modifier;
    Hexling::Core::TimeSpan bonusDuration;
    std::string timeWindowID;
    std::int32_t battlesToPlay = 0;
    std::string nameLocalizationKey;
    std::string iconID;

    // battlesPlayed with 1 or more battles, else continuousTime with a positive duration, else invalid.
    BonusValidityType validityType() const;
};
ZEPH_JSON_RECORD(BonusData, id, modifierID, modifier, bonusDuration, timeWindowID, battlesToPlay, nameLocalizationKey, iconID)

}  // namespace Zeph
