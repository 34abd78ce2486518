#pragma once
// ParagonInstance: the paragon of one side in one battle, whose health is the side's life.
// Made from a paragon definition at a 1-based level and in a skin; the battle side adopts it
// (`playerInstance`) and resets it at the start of every battle. It keeps the side's team
// reputation, fires the side's team skills (the battle's team-skill rules write the public
// fields below) and casts them as a caster of its own. It has no skills of its own in battle:
// its three skill slots are always the empty skill.
// Held by `std::shared_ptr` by battle descriptions and menus; main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/ParagonData.h"
#include "cards/SkillData.h"
#include "core/base/HashedString.h"

namespace Zeph {

class CardInstance;
class CombatEvent;     // a battle's event; defined by the combat engine
class CombatInstance;  // the battle; defined by the combat engine
class PlayerInstance;  // the battle side; defined by the combat engine

class ParagonInstance {
public:
    static constexpr const char* EVENT_PARAGON_HEALTH_CHANGED = "paragonHealthChanged";
    static constexpr const char* EVENT_PARAGON_TEAM_REP_CHANGED = "paragonTeamReputationChanged";
    static constexpr const char* EVENT_TEAM_SKILL_USED = "teamSkillUsed";
    static constexpr const char* PARAM_TEAM_SKILL_LEVEL = "teamSkillLevel";
    static constexpr const char* PARAM_PARAGON_PROFICIENCY = "paragonProficiency";
    static constexpr const char* PARAM_CARD_TEAM = "cardTeam";
    static constexpr const char* PARAM_PLAYER_TEAM = "playerTeam";
    static constexpr const char* PARAM_TEAM_SIZE = "teamSize";
    static constexpr const char* PARAM_ADAPT_LEVEL = "adaptLevel";
    static constexpr const char* PARAM_IS_NEW_TEAM = "isNewTeam";

    using DiedHandler = std::function<void(ParagonInstance&)>;

    // `level` is 1-based and clamped into the health table; none for `data` logs an error and
    // leaves a paragon without definition that cannot take part in a battle.
    ParagonInstance(PlayerTeam team, ParagonDataPtr data, int level, int skinID);
    ParagonInstance(const ParagonInstance&) = delete;
    ParagonInstance& operator=(const ParagonInstance&) = delete;

    PlayerTeam playerTeam = PlayerTeam::Invalid;
    std::map<CardTeam, int> currentTeamRep;          // team reputation of this battle
    ParagonDataPtr paragonData;
    PlayerInstance* playerInstance = nullptr;        // the adopting side (owned by the battle)
    int skinID = 0;
    std::set<CardTeam> teamSkillTeamsUsed;           // teams whose team skill it has run; never cleared
    CardSkill skills1{}, skills2{}, skills3{};       // always the empty skill
    int upgradeLevel = 0;                            // paragon level - 1
    std::shared_ptr<CardInstance> lastCard;          // the last played card the team-skill rules looked at

    // The caster id of its combat events: the battle identity its side gave it, else the id it
    // was made with. A battle identity given by its number is written out when first read, so
    // a battle nobody reads makes no text of it.
    const Hexling::Core::HashedString& guid() const {
        if (m_identityText) WriteIdentity();
        return m_guid;
    }
    using IdentityText = Hexling::Core::HashedString (*)(std::uint32_t number);
    void setGuidOnRead(std::uint32_t number, IdentityText text) {
        m_identityNumber = number;
        m_identityText = text;
    }

    int health() const { return m_health; }
    void setHealth(int value) { m_health = value; }
    int maxHealth() const;                           // health table at upgradeLevel ("Value is null" when absent)
    const ParagonSkinData& skinData() const;         // the definition's skin at skinID
    int skillCount() const;                          // card-skill lists of the definition holding an entry at the level

    // Death subscription; the token removes the handler.
    int SubscribeOnDied(DiedHandler handler);
    void UnsubscribeOnDied(int token);
    bool HasDiedHandlers() const { return !m_onDied.empty(); }

    CardSkill GetCardSkill(int skillNumber) const { (void)skillNumber; return kEmptyCardSkill; }
    void ResetParagon();                             // full health, no reputation, no last card, no death handlers
    ParagonView GetCurrentParagonView() const;
    // Loses health (nothing at 0 health); raises onDied at 0, dispatches "paragonHealthChanged"
    // and, for the away side, raises the statistic "ParagonDamageDealt" by the health lost.
    void DealDamage(int damage);
    void ReceiveDamage(int damage);                  // the health part of DealDamage only
    int GetTeamLevel(CardTeam team) const;           // the skin's proficiency level for the team at upgradeLevel
    // The paragon's own skill events for the battle's phase: none, a paragon having no skills of
    // its own in battle (its team skills are the battle's team-skill stream).
    std::vector<std::shared_ptr<CombatEvent>> CreateSkillEvents(CombatInstance& combat) const;
    std::vector<std::pair<CardTeam, int>> GetTeamSkillLevels() const;  // (team, level) per reputation entry except None

private:
    void WriteIdentity() const;

    mutable Hexling::Core::HashedString m_guid;
    mutable IdentityText m_identityText = nullptr;  // writes the id given by number, until it is read
    std::uint32_t m_identityNumber = 0;
    int m_health = 0;
    int m_nextToken = 1;
    std::vector<std::pair<int, DiedHandler>> m_onDied;
};

using ParagonInstancePtr = std::shared_ptr<ParagonInstance>;

}  // namespace Zeph
