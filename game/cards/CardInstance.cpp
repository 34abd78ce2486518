/*
 * Answers a card's numbers and skills by indexing the per-level tables of its shared definition
 * with upgradeLevel. Health and attack take the table value and, when a bonus source is installed,
 * pass it through ComposedBonus, which multiplies in the team modifier only while a battle is
 * live. The skill lookups by slot or by skill go through GetCardSkill, which turns a bad slot or
 * level into the empty skill. For saving, cards become references through Simplify, and equal
 * references are then grouped into counted stacks.
 */
#include "cards/CardInstance.h"

#include <algorithm>
#include <array>
#include <string>

#include "cards/CardModelSeams.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "cards/SimplifiedCardInfo.h"
#include "core/base/Guid.h"

namespace Zeph {

namespace {

Hexling::Core::HashedString NewGuidText() { return Hexling::Core::HashedString(Hexling::Core::Guid::NewGuid().ToString()); }

// The bonus manager's modifier ids of a card team: "CombatCardHealth_{team}" and
// "CombatCardAttack_{team}" with the team's member name. Made once for every team number up
// to the highest member, so a read during a battle builds no text; other numbers are made at
// each read.
constexpr int kBonusTeamSlots = static_cast<int>(CardTeam::FantasyFelines) + 1;

std::string MakeBonusID(CardBonusStat stat, CardTeam team) {
    return (stat == CardBonusStat::Health ? "CombatCardHealth_" : "CombatCardAttack_") + EnumName(team);
}

// The table is built on the first call and not changed afterwards, so the returned pointer stays
// valid. Null tells ComposedBonus to build the text itself.
const std::string* KnownBonusID(CardBonusStat stat, CardTeam team) {
    static const auto ids = [] {
        std::array<std::array<std::string, kBonusTeamSlots>, 2> table;
        for (int t = 0; t < kBonusTeamSlots; ++t) {
            // Row 0 is health and row 1 attack; the lookup at the end of this function relies on
            // the same order.
            table[0][static_cast<std::size_t>(t)] = MakeBonusID(CardBonusStat::Health, static_cast<CardTeam>(t));
            table[1][static_cast<std::size_t>(t)] = MakeBonusID(CardBonusStat::Attack, static_cast<CardTeam>(t));
        }
        return table;
    }();
    const int t = static_cast<int>(team);
    if (t < 0 || t >= kBonusTeamSlots) return nullptr;
    return &ids[stat == CardBonusStat::Health ? 0 : 1][static_cast<std::size_t>(t)];
}

}  // namespace

CardInstance::CardInstance(CardDataPtr definition, PlayerTeam side, int level)
    : upgradeLevel(level), m_guid(NewGuidText()), m_data(std::move(definition)), m_team(side) {
    m_shortGUID = Hexling::Core::HashedString(m_guid.AsString().substr(0, 4));
}

CardInstance::CardInstance(CardDataPtr definition, PlayerTeam side) : CardInstance(std::move(definition), side, 0) {}

// Delegates instead of copying member by member, which would share the identity and carry the
// observer pointers over to the copy.
CardInstance::CardInstance(const CardInstance& other) : CardInstance(other.m_data, other.m_team, other.upgradeLevel) {}

// An identity shorter than four characters becomes its own short form, since substr stops at the
// end of the text.
CardInstance::CardInstance(const CardInstance& other, Hexling::Core::HashedString identity)
    : upgradeLevel(other.upgradeLevel), m_guid(std::move(identity)), m_data(other.m_data), m_team(other.m_team) {
    m_shortGUID = Hexling::Core::HashedString(std::string_view(m_guid.AsString()).substr(0, 4));
}

CardInstance::CardInstance(const std::shared_ptr<const ParagonData>& paragon, PlayerTeam side, int level)
    : CardInstance(CardDataPtr(), side, level) {
    // A null paragon leaves a card without a definition, whose health, attack and skill count then
    // read 0.
    if (!paragon) return;
    auto catalogue = CharacterManager::GetAsIs();
    ParagonDataPtr definition = catalogue ? catalogue->GetParagonData(paragon->id) : nullptr;
    // The catalogue's definition wins; the passed paragon serves only when there is no catalogue
    // or it does not know the id.
    m_data = definition ? CardDataPtr(definition) : CardDataPtr(paragon);
}

// ---- Changing numbers: the owned card answers from its definition --------------------------

int CardInstance::health() const { return maxHealth(); }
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

namespace {

// The definition's skill list of slot 0, 1 or 2 (as CardData::SkillList, here where the
// skill queries can inline it); none for other numbers.
const std::vector<CardSkill>* SlotSkills(const CardData& data, int skillNumber) {
    // The pointer leads into the definition itself, so it may be used only while that card data is
    // alive.
    switch (skillNumber) {
        case 0: return &data.skills1;
        case 1: return &data.skills2;
        case 2: return &data.skills3;
        default: return nullptr;
    }
}

// The bonus seam, looked up once: health and attack reads check it before anything else.
const Hexling::Core::Seam<const ICardBonusSource>& g_bonusSeam = CardModelSeams::bonusSource();

}  // namespace

// The caller must have checked m_data, because the team is read from it. `applies` turns true as
// soon as a source and a live battle exist, even if the modifier then changes nothing; that is why
// the Has...Modifier queries also compare the result with the flat value.
Pemble::Core::VuModifier CardInstance::ComposedBonus(CardBonusStat stat, int tableValue, bool& applies) const {
    const auto flat = Pemble::Core::VuModifier::FromFlat(static_cast<double>(tableValue));
    applies = false;
    // The bonus source is asked first: without one (or outside a battle) nothing else is read.
    const auto* bonuses = CardModelSeams::bonusSource().get();
    if (!bonuses || !CardModelSeams::IsBattleLive()) return flat;
    applies = true;
    if (const std::string* id = KnownBonusID(stat, m_data->team)) return flat * bonuses->GetAggregatedModifier(*id);
    return flat * bonuses->GetAggregatedModifier(MakeBonusID(stat, m_data->team));
}

int CardInstance::BonusAdjusted(CardBonusStat stat, int tableValue) const {
    bool applies = false;
    // The cast cuts off the fraction: a composed result of 12.9 becomes 12, not 13.
    return static_cast<int>(ComposedBonus(stat, tableValue, applies).result());
}

// Without a bonus source the composed value is the table value itself (flat * 1 * 1).
int CardInstance::maxHealth() const {
    if (!m_data) return 0;
    const int value = TableValue(m_data->health);
    // An installed source is not enough for a bonus: ComposedBonus still checks for a live battle
    // and otherwise hands back the plain table value.
    return g_bonusSeam.get() ? BonusAdjusted(CardBonusStat::Health, value) : value;
}

int CardInstance::baseAttack() const {
    if (!m_data) return 0;
    const int value = TableValue(m_data->attack);
    return g_bonusSeam.get() ? BonusAdjusted(CardBonusStat::Attack, value) : value;
}

int CardInstance::baseSummoningSickness() const {
    if (!m_data) return 0;
    return TableValue(m_data->duration);
}

bool CardInstance::HasHealthModifier() const {
    if (!m_data) return false;
    bool applies = false;
    const int value = TableValue(m_data->health);
    const auto composed = ComposedBonus(CardBonusStat::Health, value, applies);
    // Compares the modifiers before the cut to int, so a bonus too small to move maxHealth() can
    // still count as one.
    return applies && !(composed == Pemble::Core::VuModifier::FromFlat(static_cast<double>(value)));
}

bool CardInstance::HasAttackModifier() const {
    if (!m_data) return false;
    bool applies = false;
    const int value = TableValue(m_data->attack);
    const auto composed = ComposedBonus(CardBonusStat::Attack, value, applies);
    return applies && !(composed == Pemble::Core::VuModifier::FromFlat(static_cast<double>(value)));
}

int CardInstance::estimatedPowerLevel() const { return Simplify().CalculatePowerLevel(CardPowerAlgorithm::default_); }

// Without a definition the reference has an empty id but keeps the level.
SimplifiedCardInfo CardInstance::Simplify() const { return SimplifiedCardInfo{m_data ? m_data->id : std::string(), upgradeLevel}; }

bool CardInstance::canBeUpgraded() const {
    // With five attack entries the levels run from 0 to 4, so level 3 can be upgraded and level 4
    // cannot. The size is cast to int before 1 is subtracted: an empty table gives -1 and the
    // answer false, where unsigned arithmetic would wrap to a huge limit.
    return m_data && upgradeLevel < static_cast<int>(m_data->attack.size()) - 1;
}

bool CardInstance::canBeFused() const {
    if (canBeUpgraded()) return false;
    auto catalogue = CharacterManager::GetAsIs();
    // m_data is tested again because canBeUpgraded() is also false for a card without a
    // definition.
    return catalogue && m_data && catalogue->GetNextCardData(m_data) != nullptr;
}

// ---- Skills ---------------------------------------------------------------------------------

int CardInstance::skillCount() const {
    if (!m_data) return 0;
    int count = 0;
    for (const auto* list : {&m_data->skills1, &m_data->skills2, &m_data->skills3}) {
        // Each slot's list has its own length, and one too short for the level counts as empty. At
        // level 2, a list of three entries can count while a list of one cannot.
        if (upgradeLevel >= 0 && upgradeLevel < static_cast<int>(list->size()) &&
            (*list)[static_cast<std::size_t>(upgradeLevel)].skillID != Skills::none) {
            ++count;
        }
    }
    return count;
}

CardSkill CardInstance::GetCardSkill(int skillNumber) const {
    const auto* list = m_data ? SlotSkills(*m_data, skillNumber) : nullptr;
    // A missing definition, a wrong slot number and a level outside the list all end here, so the
    // loops below can walk the slots without checks of their own.
    if (!list || upgradeLevel < 0 || upgradeLevel >= static_cast<int>(list->size())) return kEmptyCardSkill;
    return (*list)[static_cast<std::size_t>(upgradeLevel)];
}

std::shared_ptr<const SkillData> CardInstance::GetSkillData(int skillNumber) const {
    // A slot number outside 0 to 2 gets a default SkillData object, while a valid slot holding no
    // skill gets null, so callers must still test the pointer.
    if (skillNumber < 0 || skillNumber > 2) return std::make_shared<const SkillData>();
    const auto skill = GetCardSkill(skillNumber);
    if (skill.skillID == Skills::none) return nullptr;
    auto catalogue = CharacterManager::GetAsIs();
    return catalogue ? catalogue->GetSkillData(skill.skillID) : nullptr;
}

// A 0 can mean an absent skill or a stored value of 0; HasSkill tells them apart. The same goes
// for the cooldown query.
int CardInstance::GetCardSkillIntensity(Skills skill) const {
    for (int slot = 0; slot < 3; ++slot) {
        const auto entry = GetCardSkill(slot);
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
    auto it = std::find(m_cardObservers.begin(), m_cardObservers.end(), observer);
    if (it != m_cardObservers.end()) m_cardObservers.erase(it);
}

void CardInstance::RemoveAllObservers() { m_cardObservers.clear(); }

void CardInstance::ForEachObserver(const std::function<void(ICardObserver&)>& action) const {
    // Walking a copy lets an action register or remove observers without invalidating the loop. An
    // observer removed during the walk is still called in it, so it must stay alive until the walk
    // ends.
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
        // Null cards are dropped, so the stack counts can add up to less than cards.size().
        if (card) references.push_back(card->Simplify());
    }
    return SerializeMultipleCards(references);
}

std::vector<SerializedCardsInfo> CardInstance::SerializeMultipleCards(const std::vector<SimplifiedCardInfo>& references) {
    std::vector<SerializedCardsInfo> stacks;
    for (const auto& reference : references) {
        // Stacks keep the order in which their references first appear: A, B, A gives A with count
        // 2, then B with count 1. The search is linear, so the cost grows with cards times
        // distinct references.
        auto it = std::find_if(stacks.begin(), stacks.end(),
                               [&](const SerializedCardsInfo& stack) { return stack.simplifiedCard == reference; });
        if (it != stacks.end()) ++it->count;
        else stacks.push_back(SerializedCardsInfo{reference, 1});
    }
    return stacks;
}

}  // namespace Zeph
