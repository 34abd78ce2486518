#pragma once
// BonusInstance: one bonus the player holds. Saved as its four fields (bonusID, createdTime on
// the play-time clock, battlesRemaining, validityType); the definition is looked up by id in the
// bonus manager on first use and cached (it stays none while there is no manager or the id is
// unknown, and then the instance is never active). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "core/json/JsonRecord.h"
#include "rewards/bonuses/BonusData.h"

namespace Zeph {

class BonusInstance {
public:
    BonusInstance() = default;
    explicit BonusInstance(std::shared_ptr<const BonusData> definition);   // created now

    std::string bonusID;
    Hexling::Core::DateTime createdTime;
    std::int32_t battlesRemaining = 0;
    BonusValidityType validityType = BonusValidityType::invalid;

    const BonusData* definition() const;                 // resolved on first use
    static Hexling::Core::DateTime now();                // the play-time clock's adjusted time
    Hexling::Core::TimeSpan timeRemaining() const;       // never below zero; zero without a definition
    bool IsActive() const;
    void ExtendBonus(const BonusData& otherBonus);

private:
    mutable std::shared_ptr<const BonusData> m_definition;
    mutable bool m_lookedUp = false;
};
ZEPH_JSON_RECORD(BonusInstance, bonusID, createdTime, battlesRemaining, validityType)

}  // namespace Zeph
