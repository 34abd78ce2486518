// The battle card's state, stat changes, notifications, queries and cooldowns. The attack
// reaction prediction lives in CombatCardAttack.cpp.

#include "combat/CombatCardInstance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "combat/CombatClock.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/ModifierKinds.h"

namespace Zeph {

using Hexling::Core::HashedString;

// "card#<n>" for battle cards ("side#", "para#" for a battle's sides and paragons) with one
// process-wide counter: unique for the run, short enough to be kept inside the string
// itself, so every copy of an identity (event targets, modifier targets) costs no
// allocation. Nothing saves a battle card, so its identity never has to be a GUID.
namespace {
std::uint32_t identitiesTaken = 0;
}  // namespace

std::uint32_t CombatCardInstance::TakeBattleIdentityNumber() { return ++identitiesTaken; }

HashedString CombatCardInstance::BattleIdentity(std::string_view prefix, std::uint32_t number) {
    char text[16] = {};
    const std::size_t head = std::min<std::size_t>(prefix.size(), 4);
    std::copy_n(prefix.data(), head, text);
    text[head] = '#';
    const auto end = std::to_chars(text + head + 1, text + sizeof text, number).ptr;
    return HashedString(std::string_view(text, static_cast<std::size_t>(end - text)));
}

CombatCardInstance::CombatCardInstance(const CardInstance& ownedCard)
    : CardInstance(ownedCard, NewBattleIdentity("card")) {
    ReadSlotSkills();
}

CombatCardInstance::CombatCardInstance(std::shared_ptr<const CardData> definition, PlayerTeam side)
    : CardInstance(std::move(definition), side) {
    ReadSlotSkills();
}

CombatCardInstance::CombatCardInstance(std::shared_ptr<const CardData> definition, PlayerTeam side, int upgradeLevel)
    : CardInstance(std::move(definition), side, upgradeLevel) {
    ReadSlotSkills();
    m_dealtDamageThisRound = false;
    SetUpNumbers();
}

CombatCardInstance::CombatCardInstance(const std::shared_ptr<const ParagonData>& paragon, PlayerTeam side, int upgradeLevel)
    : CardInstance(paragon, side, upgradeLevel) {
    ReadSlotSkills();
}

void CombatCardInstance::ReadSlotSkills() {
    for (int i = 0; i < 3; ++i) m_slotSkills[static_cast<std::size_t>(i)] = CardInstance::GetCardSkill(i);
}

CombatCardInstance::~CombatCardInstance() = default;

void CombatCardInstance::StampHealth() {
    const int frame = CombatClock::FrameCount();
    if (m_previousHealthSetFrame != frame) {
        m_previousHealthSetFrame = frame;
        m_healthLastTick = m_health;
    }
}

void CombatCardInstance::StampAttack() {
    const int frame = CombatClock::FrameCount();
    if (m_previousAttackSetFrame != frame) {
        m_previousAttackSetFrame = frame;
        m_attackLastTick = m_attack;
    }
}

void CombatCardInstance::setAttack(int value) {
    if (value == m_attack) return;
    StampAttack();
    const int previous = m_attack;
    m_attack = std::max(value, 0);
    NotifyObservers([&](ICardObserver& o) { o.OnAttackChanged(*this, m_attackLastTick, previous); });
}

void CombatCardInstance::setSilenced(bool value) {
    m_silenced = value;
    NotifyObservers([&](ICardObserver& o) { o.OnSilencedStatusChanged(*this, value); });
}

// A card's numbers as it enters a battle. Nothing watches a card being made, so nobody is told.
void CombatCardInstance::SetUpNumbers() {
    m_health = std::max(maxHealth(), 0);
    m_attack = std::max(baseAttack(), 0);
    if (data()) m_summoningSickness = baseSummoningSickness();
}

void CombatCardInstance::RefreshAllCooldown() {
    // Only observers are told, and only of existing entries; nothing else changes.
    if (cardObservers().empty() || skillCooldown.empty()) return;
    // Each slot skill is reported against its own cooldown entry (its cast key, or the bare
    // name for the double attack), so one skill's cooldown never shows on another.
    ForEachSlotSkill([&](int index, const CardSkill& skill) {
        const std::string key = skill.skillID == Skills::DoubleAttack
                                    ? std::string(CombatServices::SkillName(skill.skillID))
                                    : std::string(CombatServices::SkillName(skill.skillID)) + std::to_string(index);
        if (const int* rounds = skillCooldown.Find(key)) {
            const int value = *rounds;
            NotifyObservers([&](ICardObserver& o) { o.OnSkillCooldownChanged(skill.skillID, value, true); });
        }
    });
}

void CombatCardInstance::SkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn) {
    NotifyObservers([&](ICardObserver& o) { o.OnSkillCooldownChanged(skill, cooldown, endOfTurn); });
}

void CombatCardInstance::RemoveAllObservers() { CardInstance::RemoveAllObservers(); }

void CombatCardInstance::Dispose() {
    adaptTeam.clear();
    skillCooldown.Clear();
}

// --- queries -------------------------------------------------------------------------

bool CombatCardInstance::HasSkill() const {
    bool found = false;
    ForEachSlotSkill([&](int, const CardSkill&) { found = true; });
    return found;
}

bool CombatCardInstance::HasAnyOfTheseSkills(const std::vector<Skills>& skills) const {
    bool found = false;
    ForEachSlotSkill([&](int, const CardSkill& skill) {
        if (std::find(skills.begin(), skills.end(), skill.skillID) != skills.end()) found = true;
    });
    return found;
}

int CombatCardInstance::GetSkillIntensity(Skills skill) const {
    int intensity = -1;
    ForEachSlotSkill([&](int, const CardSkill& s) {
        if (s.skillID == skill) intensity = s.skillIntesity;
    });
    return intensity;
}

std::optional<CardSkill> CombatCardInstance::FindSkill(Skills skill) const {
    for (int i = 0; i < 3; ++i) {
        const CardSkill s = GetCardSkill(i);
        if (s.skillID != Skills::none && s.skillID == skill) return s;
    }
    return std::nullopt;
}

int CombatCardInstance::GetCurrentTimer() const { return data() ? baseSummoningSickness() : 0; }

bool CombatCardInstance::AdaptContainsTeam(CardTeam team) const {
    return std::find(adaptTeam.begin(), adaptTeam.end(), team) != adaptTeam.end();
}

bool CombatCardInstance::AddAdaptTeam(CardTeam team) {
    const auto adapt = FindSkill(Skills::Adapt);
    const int limit = adapt ? adapt->skillIntesity : 0;
    if (static_cast<int>(adaptTeam.size()) >= limit) return false;
    if (!data() || data()->team == CardTeam::None || team == data()->team) return false;
    adaptTeam.push_back(team);
    return true;
}

CardTeam CombatCardInstance::GetAdaptTeamFromList(const std::vector<CardTeam>& teams) const {
    for (CardTeam t : teams)
        if (AdaptContainsTeam(t)) return t;
    return CardTeam::None;
}

std::vector<HashedString> CombatCardInstance::GetGUIDEnumerator(const std::vector<std::shared_ptr<CombatCardInstance>>& cards) {
    std::vector<HashedString> guids;
    guids.reserve(cards.size());
    for (const auto& c : cards) guids.push_back(c->guid());
    return guids;
}

}  // namespace Zeph
