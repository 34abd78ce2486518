/*
 * Builds cards from a shared definition, a side and an upgrade level, and answers questions about
 * them by reading the definition's tables at that level. Health and attack share one path: the
 * table value, then the team bonus while a battle is live, then a cut to a whole number. Skills
 * are read per slot, and their details come from the CharacterManager catalogue. A card may have
 * no definition, so the public queries allow for that before they read it. For saving, cards are
 * reduced to id and level and stacked by count.
 */
#include "cards/CardInstance.h"

#include <algorithm>
#include <string>

#include "cards/CardModelSeams.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "cards/SimplifiedCardInfo.h"
#include "core/base/Guid.h"

namespace Zeph {

namespace {

Hexling::Core::HashedString NewGuidText() { return Hexling::Core::HashedString(Hexling::Core::Guid::NewGuid().ToString()); }

// Replaces "{teamID}" in a modifier-id pattern by the card team's member name.
std::string ModifierID(const char* pattern, CardTeam team) {
    std::string id(pattern);
    const std::string token = "{teamID}";
    // Only the first token is replaced, and a pattern without one is returned unchanged.
    // "CombatCardHealth_{teamID}" for the team named Pirates becomes "CombatCardHealth_Pirates".
    if (auto at = id.find(token); at != std::string::npos) id.replace(at, token.size(), EnumName(team));
    return id;
}

}  // namespace

CardInstance::CardInstance(CardDataPtr definition, PlayerTeam side, int level)
    : upgradeLevel(level), m_guid(NewGuidText()), m_data(std::move(definition)), m_team(side) {
    // The short form is the first four characters of the full identity, so it is not sure to be
    // unique.
    m_shortGUID = Hexling::Core::HashedString(m_guid.AsString().substr(0, 4));
}

CardInstance::CardInstance(CardDataPtr definition, PlayerTeam side) : CardInstance(std::move(definition), side, 0) {}

// A copy is a new card: it shares the definition and keeps side and level, but gets a fresh
// identity and none of the observers. Use the constructor that takes an identity when the identity
// must be chosen.
CardInstance::CardInstance(const CardInstance& other) : CardInstance(other.m_data, other.m_team, other.upgradeLevel) {}

CardInstance::CardInstance(const CardInstance& other, Hexling::Core::HashedString identity)
    : upgradeLevel(other.upgradeLevel), m_guid(std::move(identity)), m_data(other.m_data), m_team(other.m_team) {
    // Reads the member, because the parameter has already been moved from. An identity shorter
    // than four characters is taken whole.
    m_shortGUID = Hexling::Core::HashedString(std::string_view(m_guid.AsString()).substr(0, 4));
}

CardInstance::CardInstance(const std::shared_ptr<const ParagonData>& paragon, PlayerTeam side, int level)
    : CardInstance(CardDataPtr(), side, level) {
    // A null paragon leaves a card without a definition, which answers with zeros and empty
    // values.
    if (!paragon) return;
    auto catalogue = CharacterManager::GetAsIs();
    // The catalogue's own entry for this id is preferred; the passed paragon serves when there is
    // no catalogue or it doesn't know the id.
    ParagonDataPtr definition = catalogue ? catalogue->GetParagonData(paragon->id) : nullptr;
    m_data = definition ? CardDataPtr(definition) : CardDataPtr(paragon);
}

// ---- Changing numbers: the owned card answers from its definition --------------------------

int CardInstance::health() const { return maxHealth(); }
// The setters in this group drop their argument: after setHealth(3) on a card with a maximum of
// 10, this class's health() still answers 10.
void CardInstance::setHealth(int) {}
int CardInstance::healthLastTick() const { return maxHealth(); }
void CardInstance::setHealthLastTick(int) {}
int CardInstance::attack() const { return baseAttack(); }
void CardInstance::setAttack(int) {}
int CardInstance::attackLastTick() const { return baseAttack(); }
void CardInstance::setAttackLastTick(int) {}
int CardInstance::summoningSickness() const { return 0; }
void CardInstance::setSummoningSickness(int) {}

int CardInstance::TableValue(const std::vector<NullableInt>& table) const {
    return NullableAt(table, upgradeLevel).Value();
}

// The caller must have checked the definition, since its team is read here. The flag reports that
// a battle is live and a bonus source was asked, not that the number changed; otherwise the plain
// table value comes back.
Pemble::Core::VuModifier CardInstance::ComposedBonus(const char* pattern, int tableValue, bool& applies) const {
    const auto flat = Pemble::Core::VuModifier::FromFlat(static_cast<double>(tableValue));
    applies = false;
    const auto* bonuses = CardModelSeams::bonusSource().get();
    if (!CardModelSeams::IsBattleLive() || !bonuses) return flat;
    applies = true;
    return flat * bonuses->GetAggregatedModifier(ModifierID(pattern, m_data->team));
}

int CardInstance::maxHealth() const {
    if (!m_data) return 0;
    bool applies = false;
    const auto composed = ComposedBonus("CombatCardHealth_{teamID}", TableValue(m_data->health), applies);
    // The cast drops the fraction instead of rounding: 12.9 becomes 12.
    return static_cast<int>(composed.result());
}

int CardInstance::baseAttack() const {
    if (!m_data) return 0;
    bool applies = false;
    const auto composed = ComposedBonus("CombatCardAttack_{teamID}", TableValue(m_data->attack), applies);
    return static_cast<int>(composed.result());
}

int CardInstance::baseSummoningSickness() const {
    if (!m_data) return 0;
    // Unlike health and attack, this number takes no team bonus.
    return TableValue(m_data->duration);
}

bool CardInstance::HasHealthModifier() const {
    if (!m_data) return false;
    bool applies = false;
    const int value = TableValue(m_data->health);
    const auto composed = ComposedBonus("CombatCardHealth_{teamID}", value, applies);
    // Compares the modifiers before the cut to a whole number, so a bonus too small to change
    // maxHealth() can still count as one.
    return applies && !(composed == Pemble::Core::VuModifier::FromFlat(static_cast<double>(value)));
}

bool CardInstance::HasAttackModifier() const {
    if (!m_data) return false;
    bool applies = false;
    const int value = TableValue(m_data->attack);
    const auto composed = ComposedBonus("CombatCardAttack_{teamID}", value, applies);
    return applies && !(composed == Pemble::Core::VuModifier::FromFlat(static_cast<double>(value)));
}

int CardInstance::estimatedPowerLevel() const { return Simplify().CalculatePowerLevel(CardPowerAlgorithm::default_); }

SimplifiedCardInfo CardInstance::Simplify() const { return SimplifiedCardInfo{m_data ? m_data->id : std::string(), upgradeLevel}; }

bool CardInstance::canBeUpgraded() const {
    // The attack table sets the number of levels: with five entries the top level is 4. Converting
    // the size to int before subtracting makes an empty table give -1, where an unsigned size
    // would wrap to a huge value.
    return m_data && upgradeLevel < static_cast<int>(m_data->attack.size()) - 1;
}

bool CardInstance::canBeFused() const {
    // Fusing is open only to a card at its top level. A card without a definition also gets past
    // this test, so the definition is checked again below.
    if (canBeUpgraded()) return false;
    auto catalogue = CharacterManager::GetAsIs();
    return catalogue && m_data && catalogue->GetNextCardData(m_data) != nullptr;
}

// ---- Skills ---------------------------------------------------------------------------------

int CardInstance::skillCount() const {
    if (!m_data) return 0;
    int count = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const auto* list = m_data->SkillList(slot);
        // A slot counts only if its list reaches this level and holds a skill there. At level 3,
        // lists of 5, 2 and 0 entries can give at most 1.
        if (upgradeLevel >= 0 && upgradeLevel < static_cast<int>(list->size()) &&
            (*list)[static_cast<std::size_t>(upgradeLevel)].skillID != Skills::none) {
            ++count;
        }
    }
    return count;
}

CardSkill CardInstance::GetCardSkill(int skillNumber) const {
    const auto* list = m_data ? m_data->SkillList(skillNumber) : nullptr;
    // A missing definition, an unknown slot and a level outside the list all give the empty skill,
    // so callers need no range check of their own.
    if (!list || upgradeLevel < 0 || upgradeLevel >= static_cast<int>(list->size())) return kEmptyCardSkill;
    return (*list)[static_cast<std::size_t>(upgradeLevel)];
}

std::shared_ptr<const SkillData> CardInstance::GetSkillData(int skillNumber) const {
    // A slot outside 0 to 2 gives a default object, while a valid slot that is empty, or a missing
    // catalogue, gives null. Callers must therefore test for null even with a valid slot.
    if (skillNumber < 0 || skillNumber > 2) return std::make_shared<const SkillData>();
    const auto skill = GetCardSkill(skillNumber);
    if (skill.skillID == Skills::none) return nullptr;
    auto catalogue = CharacterManager::GetAsIs();
    return catalogue ? catalogue->GetSkillData(skill.skillID) : nullptr;
}

int CardInstance::GetCardSkillIntensity(Skills skill) const {
    for (int slot = 0; slot < 3; ++slot) {
        const auto entry = GetCardSkill(slot);
        // The first matching slot wins. A result of 0 can mean a missing skill or a stored 0;
        // HasSkill tells them apart.
        if (entry.skillID == skill) return entry.skillIntesity;
    }
    return 0;
}

int CardInstance::GetCardSkillCooldown(Skills skill) const {
    for (int slot = 0; slot < 3; ++slot) {
        const auto entry = GetCardSkill(slot);
        if (entry.skillID == skill) return entry.coolDown;
    }
    return 0;
}

bool CardInstance::HasSkill(Skills skill) const {
    for (int slot = 0; slot < 3; ++slot) {
        if (GetCardSkill(slot).skillID == skill) return true;
    }
    return false;
}

// ---- Observers ------------------------------------------------------------------------------

void CardInstance::RegisterCardObserver(ICardObserver* observer) { m_cardObservers.push_back(observer); }

void CardInstance::RemoveCardObserver(ICardObserver* observer) {
    // Takes out one registration only, so an observer registered twice is still called once. An
    // unknown observer is ignored.
    auto it = std::find(m_cardObservers.begin(), m_cardObservers.end(), observer);
    if (it != m_cardObservers.end()) m_cardObservers.erase(it);
}

void CardInstance::RemoveAllObservers() { m_cardObservers.clear(); }

void CardInstance::ForEachObserver(const std::function<void(ICardObserver&)>& action) const {
    // Works on a copy, so an action may register or remove observers without upsetting the loop.
    // One removed during the pass is still called in it and must stay alive until the pass ends.
    const auto observers = m_cardObservers;
    for (auto* observer : observers) {
        if (observer) action(*observer);
    }
}

// ---- Saved forms ----------------------------------------------------------------------------

std::vector<SerializedCardsInfo> CardInstance::SerializeMultipleCards(const std::vector<std::shared_ptr<CardInstance>>& cards) {
    std::vector<SimplifiedCardInfo> references;
    references.reserve(cards.size());
    for (const auto& card : cards) {
        // Null cards are left out and so don't appear in any count.
        if (card) references.push_back(card->Simplify());
    }
    return SerializeMultipleCards(references);
}

std::vector<SerializedCardsInfo> CardInstance::SerializeMultipleCards(const std::vector<SimplifiedCardInfo>& references) {
    std::vector<SerializedCardsInfo> stacks;
    for (const auto& reference : references) {
        // Equal references join one stack, and stacks keep the order of first appearance: A, B, A
        // becomes A with 2, then B with 1.
        auto it = std::find_if(stacks.begin(), stacks.end(),
                               [&](const SerializedCardsInfo& stack) { return stack.simplifiedCard == reference; });
        if (it != stacks.end()) ++it->count;
        else stacks.push_back(SerializedCardsInfo{reference, 1});
    }
    return stacks;
}

}  // namespace Zeph
