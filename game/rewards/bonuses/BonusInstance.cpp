/*
 * Tracks how much of one held bonus is left, in battles or in play-clock time. The remaining time
 * is not stored: it is worked out from createdTime and the definition's duration on each request,
 * so a timed bonus turns inactive without any call that ends it.
 */
#include "rewards/bonuses/BonusInstance.h"

#include "rules/time/TimeRestrictions.h"

#include "rewards/bonuses/ModifierManager.h"
#include "rules/time/VuContinuousTimeTracker.h"

namespace Zeph {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;

BonusInstance::BonusInstance(std::shared_ptr<const BonusData> definition) : m_definition(std::move(definition)), m_lookedUp(true) {
    if (m_definition) {
        bonusID = m_definition->id;
        battlesRemaining = m_definition->battlesToPlay;
        validityType = m_definition->validityType();
    }
    createdTime = now();
}

const BonusData* BonusInstance::definition() const {
    // A miss is cached as well, so the first lookup with a manager present has to come after its
    // definitions are loaded.
    if (!m_lookedUp) {
        const ModifierManager* manager = ModifierManager::Get();
        if (!manager) return nullptr;   // asked again once a manager exists
        m_definition = manager->GetBonusData(Hexling::Core::HashedString(bonusID));
        m_lookedUp = true;
    }
    return m_definition.get();
}

DateTime BonusInstance::now() {
    const auto* clock = Pemble::Unity::VuContinuousTimeTracker::Get();
    return clock ? clock->adjustedTime() : DateTime();
}

TimeSpan BonusInstance::timeRemaining() const {
    const BonusData* data = definition();
    if (!data) return TimeSpan::Zero();
    // A 60-minute bonus created 45 minutes ago has 15 minutes left; after 70 minutes the result of
    // -10 becomes zero.
    const TimeSpan remaining = data->bonusDuration - (now() - createdTime);
    return remaining > TimeSpan::Zero() ? remaining : TimeSpan::Zero();
}

bool BonusInstance::IsActive() const {
    switch (validityType) {
        case BonusValidityType::continuousTime: return timeRemaining() > TimeSpan::Zero();
        case BonusValidityType::battlesPlayed: return battlesRemaining > 0;
        case BonusValidityType::invalid: return false;
    }
    return false;
}

void BonusInstance::ExtendBonus(const BonusData& otherBonus) {
    switch (validityType) {
        case BonusValidityType::battlesPlayed: battlesRemaining += otherBonus.battlesToPlay; break;
        // Moving the start later lengthens the remaining time: 15 minutes left plus 30 gives 45.
        // createdTime may then lie in the future.
        case BonusValidityType::continuousTime: createdTime = Hexling::Core::Time::AddClamped(createdTime, otherBonus.bonusDuration); break;
        case BonusValidityType::invalid: break;
    }
}

}  // namespace Zeph
