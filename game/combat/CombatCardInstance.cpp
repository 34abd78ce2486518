// The battle card's state, stat changes, notifications, queries and cooldowns: on the battle
// core's card while the card is of a battle on the core, else on its own numbers. Attacks and
// the reaction prediction live in CombatCardAttack.cpp, status effects in CombatCardEffects.cpp.

#include "combat/CombatCardInstance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "cards/ParagonInstance.h"
#include "combat/BattleShell.h"
#include "combat/CombatClock.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/ModifierKinds.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::HashedString;

// "card#<n>" for battle cards ("side#", "para#" for a battle's sides and paragons) with one
// process-wide counter: unique for the run, short enough to be kept inside the string
// itself, so every copy of an identity (event targets, modifier targets) costs no
// allocation. Nothing saves a battle card, so its identity never has to be a GUID.
namespace {
std::uint32_t identitiesTaken = 0;
}  // namespace

// The counter is raised before it is returned, so the first number handed out is 1. The increment
// is not atomic: numbers must be taken by one thread at a time, while BattleIdentity only formats
// its arguments and touches no shared state.
std::uint32_t CombatCardInstance::TakeBattleIdentityNumber() { return ++identitiesTaken; }

HashedString CombatCardInstance::BattleIdentity(std::string_view prefix, std::uint32_t number) {
    // Sized for the longest case: 4 prefix letters, '#' and the 10 digits of the largest 32-bit
    // number make 15 characters, so to_chars always has room. "card" with 4294967295 fills exactly
    // those 15.
    char text[16] = {};
    // A longer prefix is cut to its first 4 letters, which keeps the bound above true.
    const std::size_t head = std::min<std::size_t>(prefix.size(), 4);
    std::copy_n(prefix.data(), head, text);
    text[head] = '#';
    const auto end = std::to_chars(text + head + 1, text + sizeof text, number).ptr;
    return HashedString(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// The copy gets an identity of its own, so the owned card and several battle copies of it can be
// told apart. Health, attack and sickness keep their initial 0 here; SetUpNumbers or ResetCard
// fills them.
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
    // Of the constructors, only this one fills the numbers. The shell pointer is still null at
    // this point, so they are the card's own.
    SetUpNumbers();
}

CombatCardInstance::CombatCardInstance(const std::shared_ptr<const ParagonData>& paragon, PlayerTeam side, int upgradeLevel)
    : CardInstance(paragon, side, upgradeLevel) {
    ReadSlotSkills();
}

void CombatCardInstance::ReadSlotSkills() {
    // The base class's version must be named: the one in this class answers slots 0 to 2 from
    // m_slotSkills, the very array being filled, and would only copy the empty skills back.
    for (int i = 0; i < 3; ++i) m_slotSkills[static_cast<std::size_t>(i)] = CardInstance::GetCardSkill(i);
}

CombatCardInstance::~CombatCardInstance() = default;

void CombatCardInstance::StampHealth() {
    const int frame = CombatClock::FrameCount();
    // Only the first change in a frame saves the old value, so this must run before m_health is
    // overwritten. With health 10 falling to 7 and then 4 in one frame, m_healthLastTick stays 10.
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

// Null outside a battle; the writers below test it to choose between the core's state and the
// card's own numbers. Queries that change nothing read m_shell->core() directly instead.
BattleCore::Battle* CombatCardInstance::Core() const { return m_shell ? &m_shell->HeardCore() : nullptr; }

void CombatCardInstance::Settle() const {
    if (m_shell) m_shell->Settle();
}

// --- battle values ----------------------------------------------------------------------

void CombatCardInstance::setHealth(int value) {
    // Stored as given, with no clamping and no stamp, so m_healthLastTick does not follow this
    // write. The core's copy is set in the same call to keep the two equal.
    m_health = value;
    if (BattleCore::Battle* core = Core()) core->cardToWrite(m_ref).health = value;
}

void CombatCardInstance::setSummoningSickness(int value) {
    m_summoningSickness = value;
    if (BattleCore::Battle* core = Core()) core->cardToWrite(m_ref).sickness = value;
}

// In a battle on the core the core writes it (its observers told by the shell as it changes).
void CombatCardInstance::setAttack(int value) {
    if (BattleCore::Battle* core = Core()) {
        // m_attack is not written here; the card's own number follows when the battle is settled.
        core->WriteAttack(m_ref, value);
        Settle();
        return;
    }
    ShowAttack(value);
}

void CombatCardInstance::ShowAttack(int value) {
    if (value == m_attack) return;
    StampAttack();
    // Two earlier values are reported: the one before this write and the one at the start of the
    // frame. If attack goes 3, 5, 8 in one frame, the second call tells observers 3 as the last
    // tick and 5 as the previous value.
    const int previous = m_attack;
    m_attack = std::max(value, 0);
    NotifyObservers([&](ICardObserver& o) { o.OnAttackChanged(*this, m_attackLastTick, previous); });
}

void CombatCardInstance::setSilenced(bool value) {
    // Both copies are written before anyone is told, so an observer that asks silenced() gets the
    // new value.
    if (BattleCore::Battle* core = Core()) core->cardToWrite(m_ref).silenced = value;
    m_silenced = value;
    NotifyObservers([&](ICardObserver& o) { o.OnSilencedStatusChanged(*this, value); });
}

bool CombatCardInstance::dealtDamageThisRound() const {
    // In a battle the core's flag decides and the card's own one is ignored. The setter writes
    // both, so a value set here reads back the same either way.
    return m_shell ? m_shell->core().card(m_ref).dealtDamageThisRound : m_dealtDamageThisRound;
}

void CombatCardInstance::setDealtDamageThisRound(bool value) {
    m_dealtDamageThisRound = value;
    if (BattleCore::Battle* core = Core()) core->cardToWrite(m_ref).dealtDamageThisRound = value;
}

int CombatCardInstance::invisibilityCounter() const { return m_shell ? m_shell->core().card(m_ref).invisibility : 0; }

// --- stat changes -------------------------------------------------------------------------

void CombatCardInstance::ApplyDamage(const DamageEvent& damageEvent) {
    // A negative desiredDamage is a heal; damage and heals share this path.
    const bool fromSkill = damageEvent.damageSource == DamageSource::skill;
    if (BattleCore::Battle* core = Core()) {
        // The shell tells the observers and counts the skill's statistics as the core changes it.
        core->ApplyDamageTo(m_ref, damageEvent.desiredDamage, damageEvent.damageType,
                            fromSkill && damageEvent.skillSource != Skills::none ? damageEvent.skillSource : Skills::none);
        Settle();
        return;
    }
    const int previous = m_health;
    const int maximum = maxHealth();
    // With a maximum of 10, health 4 and damage 7 give 0, and health 4 with damage -9 gives 10.
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires.
    const int next = std::clamp(previous - damageEvent.desiredDamage, 0, std::max(maximum, 0));
    // Leaving when nothing changed also means that a hit on a card already at 0 does not report
    // its death again. After the clamp, next can exceed maximum only when maximum is negative.
    if (next == previous || next > maximum) return;
    // Has to come before the new health is stored, or the frame's starting value would be lost.
    StampHealth();
    m_health = next;
    // The value before the change goes first and the frame's starting value second, the reverse of
    // the order in the OnAttackChanged call.
    NotifyObservers([&](ICardObserver& o) { o.OnHealthChanged(*this, previous, m_healthLastTick, damageEvent.damageType); });
    // Death is told after the health change, and m_health is read again, so an observer that
    // altered health during the first notice is taken into account.
    if (m_health <= 0) NotifyObservers([&](ICardObserver& o) { o.OnDied(*this); });
    if (!fromSkill) return;
    // From the home player's side: skill damage to the opponent's cards, skill heals of the player's.
    const int change = std::abs(previous - next);
    const bool named = damageEvent.skillSource != Skills::none;
    if (team() == PlayerTeam::AwayTeam && damageEvent.desiredDamage >= 1) {
        Hexling::Core::VuLogger::DebugFormat("Combat", "Player dealt {0} from a skill", change);
        CombatServices::IncrementStat({"DamageDealtWithSkills"}, change);
        // The total is raised for every counted skill hit, the per-skill entry only when the event
        // names its skill.
        if (named) CombatServices::IncrementStat({"DamageDealtWithSkill_", CombatServices::SkillName(damageEvent.skillSource)}, change);
    } else if (team() == PlayerTeam::HomeTeam && damageEvent.desiredDamage < 0) {
        Hexling::Core::VuLogger::DebugFormat("Combat", "Player healed {0} from a skill", change);
        CombatServices::IncrementStat({"HealthRestoredWithSkills"}, change);
        if (named) CombatServices::IncrementStat({"HealthRestoredWithSkill_", CombatServices::SkillName(damageEvent.skillSource)}, change);
    }
}

void CombatCardInstance::ResetCard() {
    if (BattleCore::Battle* core = Core()) {
        core->ResetCardState(m_ref);  // full health and base attack (told), no effects or marks, its sickness
        Settle();
        // Observers go last, after Settle, so they still hear the reset's own changes. The card is
        // unwatched when this returns.
        RemoveAllObservers();
        return;
    }
    // Healing by the full maximum fills the card from any health, since ApplyDamage clamps: 4 of
    // 10 becomes 14, then 10.
    ApplyDamage(DamageEvent::FromSystemEvent(-maxHealth(), DamageType::Initialized));
    ShowAttack(baseAttack());
    RemoveAllObservers();
    // Without a definition there is no base value to read, and the sickness stays as it was.
    if (data()) m_summoningSickness = baseSummoningSickness();
}

// Outside a battle nothing freezes the card.
void CombatCardInstance::ReduceSummoningSickness(CombatInstance&) {
    if (BattleCore::Battle* core = Core()) {
        core->CountDownSickness(m_ref);
        Settle();
        return;
    }
    // Stops at 0. Observers are told on each call, even when the count was already 0.
    m_summoningSickness = std::max(m_summoningSickness - 1, 0);
    NotifyObservers([&](ICardObserver& o) { o.OnSummoningSicknessChanged(*this); });
}

void CombatCardInstance::RefreshCooldownUI(Skills, int) {}

void CombatCardInstance::RemoveCard(CombatInstance&) {
    if (BattleCore::Battle* core = Core()) {
        core->TakeEffectEntriesOut(m_ref, false);
        Settle();
    }
    // The adapted teams are kept on this object, so they are cleared here whether or not the card
    // is in a battle.
    adaptTeam.clear();
}

// A card's numbers as it enters a battle. Nothing watches a card being made, so nobody is told.
void CombatCardInstance::SetUpNumbers() {
    // Unlike ResetCard, this writes the members directly: no stamps, no notices and no write to a
    // core, so the last-tick values keep what they held.
    m_health = std::max(maxHealth(), 0);
    m_attack = std::max(baseAttack(), 0);
    if (data()) m_summoningSickness = baseSummoningSickness();
}

void CombatCardInstance::RefreshAllCooldown() {
    // Only observers are told, and only of existing entries; nothing else changes.
    if (cardObservers().empty() || m_skillCooldown.empty()) return;
    // Each slot skill is reported against its own cooldown entry (its cast key, or the bare
    // name for the double attack), so one skill's cooldown never shows on another.
    ForEachSlotSkill([&](int index, const CardSkill& skill) {
        // A skill named "Burn" in slot 2 is looked up as "Burn2"; the double attack has no slot
        // number in its key.
        const std::string key = skill.skillID == Skills::DoubleAttack
                                    ? std::string(CombatServices::SkillName(skill.skillID))
                                    : std::string(CombatServices::SkillName(skill.skillID)) + std::to_string(index);
        // Find is used because operator[] would add an entry of 0 for a skill that has no cooldown
        // yet.
        if (const int* rounds = m_skillCooldown.Find(key)) {
            // Copied before the notice, so an observer that changes the cooldown table cannot
            // leave this code reading a moved entry.
            const int value = *rounds;
            NotifyObservers([&](ICardObserver& o) { o.OnSkillCooldownChanged(skill.skillID, value, true); });
        }
    });
}

void CombatCardInstance::SetSkillCooldown(const std::string& key, int rounds) {
    if (m_shell) {
        Hexling::Core::VuLogger::LogWarningFormat("Combat", "[CombatCardInstance] The cooldown \"{0}\" of a card in a battle is the battle's; not set", key);
        return;
    }
    // Overwrites the entry under this key, or appends a new one at the end of the table.
    m_skillCooldown[key] = rounds;
}

// Only passes the news on; m_skillCooldown is not changed.
void CombatCardInstance::SkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn) {
    NotifyObservers([&](ICardObserver& o) { o.OnSkillCooldownChanged(skill, cooldown, endOfTurn); });
}

void CombatCardInstance::RemoveAllObservers() { CardInstance::RemoveAllObservers(); }

void CombatCardInstance::Dispose() {
    adaptTeam.clear();
    m_skillCooldown.Clear();
}

// --- queries -------------------------------------------------------------------------

bool CombatCardInstance::HasSkill() const {
    bool found = false;
    // Empty slots are skipped by the walk, so being called at all means a skill exists. The walk
    // has no early exit.
    ForEachSlotSkill([&](int, const CardSkill&) { found = true; });
    return found;
}

bool CombatCardInstance::HasCastableSkill() const {
    // In a battle the answer is a flag on the core's card definition, so no slots are walked.
    if (m_shell) return m_shell->core().card(m_ref).def->castable;
    bool found = false;
    ForEachSlotSkill([&](int, const CardSkill& skill) {
        const SkillData* def = CombatServices::GetSkillData(skill.skillID);
        // A skill without data in CombatServices does not count as castable.
        if (def && def->type != SkillType::Passive && def->type != SkillType::Reaction) found = true;
    });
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
        // Each match overwrites the last. With the skill in slots 0 and 2 at intensities 3 and 5
        // this gives 5, while FindSkill returns slot 0's skill with 3.
        if (s.skillID == skill) intensity = s.skillIntesity;
    });
    return intensity;
}

std::optional<CardSkill> CombatCardInstance::FindSkill(Skills skill) const {
    for (int i = 0; i < 3; ++i) {
        const CardSkill s = GetCardSkill(i);
        // The test against none keeps a search for Skills::none from matching an empty slot.
        if (s.skillID != Skills::none && s.skillID == skill) return s;
    }
    return std::nullopt;
}

double CombatCardInstance::GetCounterAttackValue(CombatInstance&) const {
    double value = 0;
    ForEachSlotSkill([&](int, const CardSkill& skill) {
        if (skill.skillID == Skills::Counterattack) value = skill.skillIntesity;
    });
    return value;
}

// Effects are held by the core, so a card outside a battle answers false here and in the effect
// queries below.
bool CombatCardInstance::HasSkillOnMe(Skills skill) const { return m_shell && m_shell->core().CardHasEffect(m_ref, skill); }

bool CombatCardInstance::HasSkillOnMe(const std::vector<Skills>& skills) const {
    // An empty list gives false.
    return std::any_of(skills.begin(), skills.end(), [this](Skills skill) { return HasSkillOnMe(skill); });
}

bool CombatCardInstance::hasDebuff() const {
    return m_shell && (m_shell->core().card(m_ref).effectFlags & BattleCore::EffectFlag::Debuff) != 0;
}

bool CombatCardInstance::HasBuffs(CombatInstance&) const {
    return m_shell && (m_shell->core().card(m_ref).effectFlags & (BattleCore::EffectFlag::Buff | BattleCore::EffectFlag::Rage)) != 0;
}

bool CombatCardInstance::IsFrozen(CombatInstance&) const {
    return m_shell && m_shell->core().Strength(BattleCore::Kind::icebeam, m_ref) > 0;
}

bool CombatCardInstance::HasStealth(CombatInstance&) const {
    return m_shell && m_shell->core().Strength(BattleCore::Kind::invisible, m_ref) > 0;
}

// An Inspire effect cast by that very caster (a card or a paragon) makes a duplicate.
bool CombatCardInstance::CheckIfDuplicateInspire(const CombatCardInstance* casterCard) const {
    // True means that no Inspire from this caster lies on the card; without a battle or a caster
    // there is nothing to compare, so the answer is also true.
    if (!m_shell || !casterCard) return true;
    const BattleCore::Ref caster = m_shell->RefOf(casterCard);
    const BattleCore::Battle& core = m_shell->core();
    for (const int e : core.card(m_ref).effects)
        if (core.cast(e).id == Skills::Inspire && core.cast(e).caster == caster) return false;
    return true;
}

bool CombatCardInstance::CheckIfDuplicateInspire(const ParagonInstance* casterParagon) const {
    if (!m_shell || !casterParagon) return true;
    const BattleCore::Battle& core = m_shell->core();
    for (const int e : core.card(m_ref).effects) {
        const BattleCore::Cast& cast = core.cast(e);
        // Inspires cast by cards are passed over; the overload above deals with those.
        if (cast.id != Skills::Inspire || !BattleCore::IsParagonRef(cast.caster)) continue;
        // The core knows paragons by reference only, so the reference is turned into a side and
        // the shell's paragon of that side is compared by address.
        const PlayerTeam side = cast.caster == BattleCore::kParagonRef ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
        if (m_shell->ParagonOf(side) == casterParagon) return false;
    }
    return true;
}

// This is the definition's starting sickness, which does not count down; summoningSickness() holds
// the running number.
int CombatCardInstance::GetCurrentTimer() const { return data() ? baseSummoningSickness() : 0; }

bool CombatCardInstance::AdaptContainsTeam(CardTeam team) const {
    return std::find(adaptTeam.begin(), adaptTeam.end(), team) != adaptTeam.end();
}

bool CombatCardInstance::AddAdaptTeam(CardTeam team) {
    const auto adapt = FindSkill(Skills::Adapt);
    // Without an Adapt skill the limit is 0 and every team is refused. With an intensity of 2, a
    // third team is refused.
    const int limit = adapt ? adapt->skillIntesity : 0;
    if (static_cast<int>(adaptTeam.size()) >= limit) return false;
    // The card's own team is never added, and a card with no definition or no team cannot adapt at
    // all.
    if (!data() || data()->team == CardTeam::None || team == data()->team) return false;
    adaptTeam.push_back(team);
    return true;
}

CardTeam CombatCardInstance::GetAdaptTeamFromList(const std::vector<CardTeam>& teams) const {
    // The order of the given list decides, not the order in which teams were adapted: asked for A
    // then B, a card that adapted B first still answers A.
    for (CardTeam t : teams)
        if (AdaptContainsTeam(t)) return t;
    return CardTeam::None;
}

std::vector<HashedString> CombatCardInstance::GetGUIDEnumerator(const std::vector<std::shared_ptr<CombatCardInstance>>& cards) {
    std::vector<HashedString> guids;
    guids.reserve(cards.size());
    // The identities come out in the order of the cards, one for each. Entries must not be null,
    // as each is dereferenced.
    for (const auto& c : cards) guids.push_back(c->guid());
    return guids;
}

}  // namespace Zeph
