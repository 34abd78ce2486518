/*
 * Keeps a paragon's health, death handlers and identity through a battle. The constructor turns
 * the 1-based level into a zero-based upgradeLevel, which then indexes the health table, the skill
 * lists and the proficiency maxima. DealDamage is the path that notifies others, while
 * ReceiveDamage changes health silently. ResetParagon drops the death handlers, so subscriptions
 * have to be made after it.
 */
#include "cards/ParagonInstance.h"

#include <algorithm>
#include <string>

#include "cards/CardEvents.h"
#include "cards/CardInstance.h"
#include "core/base/Guid.h"
#include "core/base/VuLogger.h"
#include "rules/stats/RaiseStat.h"

namespace Zeph {

using Hexling::Core::VuLogger;

ParagonInstance::ParagonInstance(PlayerTeam team, ParagonDataPtr data, int level, int skin)
    : playerTeam(team), skinID(skin), m_guid(std::string()) {
    if (!data) {
        VuLogger::LogError("Calling ParagonInstance CTOR with null ParagonData");
        return;
    }
    paragonData = std::move(data);
    m_guid = Hexling::Core::HashedString(Hexling::Core::Guid::NewGuid().ToString());
    const int entries = static_cast<int>(paragonData->health.size());
    // Level 3 of a 5-entry table gives index 2, level 9 gives 4, and level 0 gives 0.
    upgradeLevel = std::max(0, std::min(level - 1, entries - 1));
    if (entries == 0) {
        upgradeLevel = 0;
        VuLogger::LogErrorFormat(VuLogger::Uncategorized, "Trying to access level index {0} in health array with {1} elements",
                                 0, 0);
        m_health = 69;
    } else {
        m_health = paragonData->health[static_cast<std::size_t>(upgradeLevel)].Value();
    }
}

// Const because guid() calls it on reading; the members it writes are mutable. Clearing the
// function pointer makes later reads return the stored id without building it again.
void ParagonInstance::WriteIdentity() const {
    m_guid = m_identityText(m_identityNumber);
    m_identityText = nullptr;
}

int ParagonInstance::maxHealth() const {
    if (!paragonData) return 0;
    return NullableAt(paragonData->health, upgradeLevel).Value();
}

const ParagonSkinData& ParagonInstance::skinData() const {
    static const ParagonSkinData empty;
    if (!paragonData || skinID < 0 || skinID >= static_cast<int>(paragonData->skins().size())) return empty;
    return paragonData->skins()[static_cast<std::size_t>(skinID)];
}

int ParagonInstance::skillCount() const {
    if (!paragonData) return 0;
    int count = 0;
    for (int slot = 0; slot < 3; ++slot) {
        // At upgradeLevel 2, lists of 3, 2 and 0 entries count as 1, since only the first has an
        // entry at index 2.
        if (upgradeLevel >= 0 && upgradeLevel < static_cast<int>(paragonData->SkillList(slot)->size())) ++count;
    }
    return count;
}

int ParagonInstance::SubscribeOnDied(DiedHandler handler) {
    // Numbering goes on after ResetParagon, so a token from before the reset does not match a
    // later handler.
    const int token = m_nextToken++;
    m_onDied.emplace_back(token, std::move(handler));
    return token;
}

void ParagonInstance::UnsubscribeOnDied(int token) {
    std::erase_if(m_onDied, [token](const auto& entry) { return entry.first == token; });
}

void ParagonInstance::ResetParagon() {
    lastCard.reset();
    currentTeamRep.clear();
    m_health = maxHealth();
    m_onDied.clear();
}

ParagonView ParagonInstance::GetCurrentParagonView() const { return ParagonView(paragonData, skinID); }

void ParagonInstance::ReceiveDamage(int damage) {
    // A paragon already at 0 health is left alone; in DealDamage the same test keeps further hits
    // from raising death again.
    if (m_health < 1) return;
    m_health -= damage;
    if (m_health <= 0) m_health = 0;
}

void ParagonInstance::DealDamage(int damage) {
    if (m_health < 1) return;
    // Kept so the statistic reports health lost, not damage asked for: 8 damage against 5 health
    // counts as 5.
    const int before = m_health;
    m_health -= damage;
    if (m_health <= 0) {
        m_health = 0;
        // Iterates over a copy, because a handler may subscribe, unsubscribe or reset the paragon,
        // which would invalidate iterators into m_onDied.
        const auto handlers = m_onDied;
        for (const auto& [token, handler] : handlers) {
            if (handler) handler(*this);
        }
    }
    static Hexling::Core::HeardEventName healthChanged(EVENT_PARAGON_HEALTH_CHANGED);
    static const std::string damageDealt = "ParagonDamageDealt";
    CardEvents::Dispatch(healthChanged);
    if (playerTeam == PlayerTeam::AwayTeam) Pemble::Core::RaiseStat(damageDealt, before - m_health);
}

// Passes the zero-based upgradeLevel, so a level 1 paragon reads the first maximum.
int ParagonInstance::GetTeamLevel(CardTeam team) const { return skinData().GetTeamProficiencyLevel(team, upgradeLevel); }

std::vector<std::shared_ptr<CombatEvent>> ParagonInstance::CreateSkillEvents(CombatInstance&) const { return {}; }

std::vector<std::pair<CardTeam, int>> ParagonInstance::GetTeamSkillLevels() const {
    std::vector<std::pair<CardTeam, int>> levels;
    // The reputation amount is ignored: an entry is enough to be listed, in the map's CardTeam
    // order.
    for (const auto& [team, reputation] : currentTeamRep) {
        if (team != CardTeam::None) levels.emplace_back(team, GetTeamLevel(team));
    }
    return levels;
}

}  // namespace Zeph
