#pragma once
// The card predicates of the collection filters: each holds one value and accepts an owned
// card (and, for most, a card definition) that matches it. The filter popup makes them from its
// toggles; the carousels apply them to their entries. Stateless beyond their value.
#include "cards/CardData.h"
#include "cards/CardEnums.h"
#include "cards/CardInstance.h"
#include "cards/SkillData.h"
#include "core/collections/IRestriction.h"

namespace Zeph {

class TeamRestriction final : public Hexling::Core::IRestriction<CardInstance>, public Hexling::Core::IRestriction<CardData> {
public:
    explicit TeamRestriction(CardTeam team) : team(team) {}
    CardTeam team;
    bool CanUseItem(const CardInstance& card) const override { return card.data() && card.data()->team == team; }
    bool CanUseItem(const CardData& definition) const override { return definition.team == team; }
};

class RarityRestriction final : public Hexling::Core::IRestriction<CardInstance>, public Hexling::Core::IRestriction<CardData> {
public:
    explicit RarityRestriction(Rarity rarity) : rarity(rarity) {}
    Rarity rarity;
    bool CanUseItem(const CardInstance& card) const override { return card.data() && card.data()->rarity == rarity; }
    bool CanUseItem(const CardData& definition) const override { return definition.rarity == rarity; }
};

// An owned card matches when one of its three skills at its level has the same base skill;
// a definition when one of its skills at level 0 is the value itself.
class SkillRestriction final : public Hexling::Core::IRestriction<CardInstance>, public Hexling::Core::IRestriction<CardData> {
public:
    explicit SkillRestriction(Skills skill) : skill(skill) {}
    Skills skill;
    bool CanUseItem(const CardInstance& card) const override;
    bool CanUseItem(const CardData& definition) const override;
};

// For owned cards the value counts fusions (1: the "-2" definitions); for definitions it is the
// fusion level (1: ids without "-"). Both compare the id's text.
class FusionLevelRestriction final : public Hexling::Core::IRestriction<CardInstance>, public Hexling::Core::IRestriction<CardData> {
public:
    explicit FusionLevelRestriction(int fusionLevel) : fusionLevel(fusionLevel) {}
    int fusionLevel;
    bool CanUseItem(const CardInstance& card) const override;
    bool CanUseItem(const CardData& definition) const override;
};

// The delay predicate of the card model, as a filter.
class CardDelayRestriction final : public Hexling::Core::IRestriction<CardInstance>, public Hexling::Core::IRestriction<CardData> {
public:
    explicit CardDelayRestriction(int delay) : restriction(delay) {}
    DelayRestriction restriction;
    bool CanUseItem(const CardInstance& card) const override { return restriction.CanUseItem(card); }
    bool CanUseItem(const CardData& definition) const override { return restriction.CanUseItem(definition); }
};

// Whether an owned card sits in a deck of the profile equals the value; false without a profile.
class InventoryRestriction final : public Hexling::Core::IRestriction<CardInstance> {
public:
    explicit InventoryRestriction(bool isInDeck) : isInDeck(isInDeck) {}
    bool isInDeck;
    bool CanUseItem(const CardInstance& card) const override;
};

}  // namespace Zeph
