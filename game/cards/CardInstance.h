#pragma once
// CardInstance: one card that a player owns or a deck holds. A link to its static definition,
// the side it belongs to, its upgrade level and a fresh identity: every construction and copy
// gets a new random GUID, so owned cards are never saved as objects, only as references
// (`SimplifiedCardInfo`). Base of the battle card, which overrides the changing numbers
// (health, attack, summoning sickness and their last-tick values).
//
// Health and attack answer the definition's table value at the upgrade level, adjusted while
// a battle is live by the bonus manager's team bonuses ("CombatCardHealth_{team}",
// "CombatCardAttack_{team}"); nothing is cached. Every table entry the card reads at its level
// must hold a value (references refuse levels outside the definition).
// Shared by `std::shared_ptr`; main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardEnums.h"
#include "cards/SkillData.h"
#include "core/base/HashedString.h"
#include "rules/modifiers/VuModifier.h"

namespace Zeph {

class ICardObserver;  // the battle's observer interface; the card only stores and walks them
class ParagonData;
struct SimplifiedCardInfo;
struct SerializedCardsInfo;

// The card numbers the bonus manager's team bonuses change.
enum class CardBonusStat { Health, Attack };

class CardInstance {
public:
    CardInstance(CardDataPtr definition, PlayerTeam side, int upgradeLevel);
    CardInstance(CardDataPtr definition, PlayerTeam side);
    CardInstance(const CardInstance& other);  // same definition, side and level; new identity, no observers
    // Same definition, side and level under the given identity text (a battle's card copies
    // take short identities unique in the process instead of drawn GUIDs).
    CardInstance(const CardInstance& other, Hexling::Core::HashedString identity);
    // A paragon in card form: the catalogue's definition of the paragon's id.
    CardInstance(const std::shared_ptr<const ParagonData>& paragon, PlayerTeam side, int upgradeLevel);
    CardInstance& operator=(const CardInstance&) = delete;
    virtual ~CardInstance() = default;

    const Hexling::Core::HashedString& guid() const { return m_guid; }            // 36-character GUID text (or the given identity)
    const Hexling::Core::HashedString& shortGUID() const { return m_shortGUID; }  // first 4 characters of guid
    const CardDataPtr& data() const { return m_data; }
    PlayerTeam team() const { return m_team; }

    int upgradeLevel = 0;  // 0-based index into the definition's per-level tables

    // Changing numbers; the owned card answers from its definition and ignores writes.
    virtual int health() const;
    virtual void setHealth(int value);
    virtual int healthLastTick() const;
    virtual void setHealthLastTick(int value);
    virtual int attack() const;
    virtual void setAttack(int value);
    virtual int attackLastTick() const;
    virtual void setAttackLastTick(int value);
    virtual int summoningSickness() const;
    virtual void setSummoningSickness(int value);

    int maxHealth() const;              // health table at the level, with the live battle bonus
    int baseAttack() const;             // attack table at the level, with the live battle bonus
    int baseSummoningSickness() const;  // duration table at the level; 0 without definition
    bool HasHealthModifier() const;     // a live battle bonus changes the health
    bool HasAttackModifier() const;     // a live battle bonus changes the attack
    int estimatedPowerLevel() const;    // power of the card's reference with the default algorithm
    SimplifiedCardInfo Simplify() const;  // {definition id, upgradeLevel}
    bool canBeUpgraded() const;         // below the last index of the attack table
    bool canBeFused() const;            // at its last level and the next fusion level exists

    // Skill queries at the card's level; skill number 0, 1, 2 = skills1, skills2, skills3.
    int skillCount() const;                                         // slots with a skill other than none
    CardSkill GetCardSkill(int skillNumber) const;                  // the empty skill for other numbers
    std::shared_ptr<const SkillData> GetSkillData(int skillNumber) const;  // none for skill none
    int GetCardSkillIntensity(Skills skill) const;                  // first slot holding the skill; else 0
    int GetCardSkillCooldown(Skills skill) const;
    bool HasSkill(Skills skill) const;                              // HasSkill(none) is true with an empty slot

    // Observers, told of the card's changes by the battle card; not owned.
    void RegisterCardObserver(ICardObserver* observer);             // the same observer may be added twice
    void RemoveCardObserver(ICardObserver* observer);               // removes its first occurrence
    void RemoveAllObservers();
    void ForEachObserver(const std::function<void(ICardObserver&)>& action) const;  // over a copy, in order
    const std::vector<ICardObserver*>& cardObservers() const { return m_cardObservers; }

    // The saved form of a list of cards: their references grouped into stacks.
    static std::vector<SerializedCardsInfo> SerializeMultipleCards(const std::vector<std::shared_ptr<CardInstance>>& cards);
    static std::vector<SerializedCardsInfo> SerializeMultipleCards(const std::vector<SimplifiedCardInfo>& references);

protected:
    // The table entry at the card's level, throwing "Value is null" for an absent entry.
    int TableValue(const std::vector<NullableInt>& table) const;

private:
    // The table value combined with the bonus manager's team bonus of the stat while a battle
    // is live; `applies` tells whether a bonus was asked for.
    Pemble::Core::VuModifier ComposedBonus(CardBonusStat stat, int tableValue, bool& applies) const;
    int BonusAdjusted(CardBonusStat stat, int tableValue) const;  // the composed value's result

    Hexling::Core::HashedString m_guid;
    Hexling::Core::HashedString m_shortGUID;
    CardDataPtr m_data;
    PlayerTeam m_team = PlayerTeam::Invalid;
    std::vector<ICardObserver*> m_cardObservers;
};

using CardInstancePtr = std::shared_ptr<CardInstance>;

}  // namespace Zeph
