#pragma once

// A card taking part in one battle, as the presentation and callers read it. It derives from
// the owned card, which answers every number from the definition, and adds what the battle
// core changes while the battle runs (kept in step by the core's shell): health and attack
// with their values at the start of the frame, summoning sickness, silence, cooldowns,
// per-round flags and its lane number. Owned by its battle side; watched through
// `ICardObserver`.
//
// The card's own skills are walked over all three slots, skipping empty ones, so a skill
// behind an empty slot is still found.
//
// Trap: health writes through the plain accessor do not notify; the core's shell tells the
// observers of a health change itself. `setAttack` notifies.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/CardInstance.h"
#include "combat/CombatEvent.h"
#include "combat/Generator.h"
#include "combat/ICardObserver.h"
#include "combat/state/BattlePool.h"

namespace Zeph {

class CombatInstance;
class ParagonInstance;

// A small map that keeps insertion order (cooldowns and re-application marks are walked in
// the order their keys were first written).
template <typename V>
class OrderedTable {
public:
    using Entry = std::pair<std::string, V>;
    V* Find(const std::string& key) {
        for (auto& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const std::string& key) const { return const_cast<OrderedTable*>(this)->Find(key); }
    V& operator[](const std::string& key) {
        if (V* v = Find(key)) return *v;
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    void Clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    PooledVector<Entry> m_entries;  // recycled blocks: every battle card fills one
};

class CombatCardInstance : public CardInstance {
public:
    static constexpr const char* Card_Cast_Skill = "cardCastSkill";
    static constexpr const char* SKILL_ID = "skillID";
    static constexpr const char* SKILL_INTENSITY = "skillIntensity";
    static constexpr const char* SKILL_COOLDOWN = "skillCooldown";
    static constexpr const char* PLAYER_TEAM = "playerTeam";

    using CalcCombatSimulationSortOrderFunc = std::function<int(CombatAnimID)>;

    explicit CombatCardInstance(const CardInstance& ownedCard);  // new short battle identity; numbers 0 until reset
    CombatCardInstance(std::shared_ptr<const CardData> definition, PlayerTeam side);
    CombatCardInstance(std::shared_ptr<const CardData> definition, PlayerTeam side, int upgradeLevel);
    CombatCardInstance(const std::shared_ptr<const ParagonData>& paragon, PlayerTeam side, int upgradeLevel);  // no reset
    ~CombatCardInstance() override;

    // --- battle values (plain accessors, no notification) -------------------------------
    int health() const override { return m_health; }
    void setHealth(int value) override { m_health = value; }
    int healthLastTick() const override { return m_healthLastTick; }
    void setHealthLastTick(int value) override { m_healthLastTick = value; }
    int attack() const override { return m_attack; }
    void setAttack(int value) override;  // notifying write; never stores below 0
    int attackLastTick() const override { return m_attackLastTick; }
    void setAttackLastTick(int value) override { m_attackLastTick = value; }
    int summoningSickness() const override { return m_summoningSickness; }
    void setSummoningSickness(int value) override { m_summoningSickness = value; }

    bool silenced() const { return m_silenced; }
    void setSilenced(bool value);  // notifies on every write
    bool dealtDamageThisRound() const { return m_dealtDamageThisRound; }
    void setDealtDamageThisRound(bool value) { m_dealtDamageThisRound = value; }

    // --- stat changes ------------------------------------------------------------------
    void SetUpNumbers();                                    // full health, base attack and sickness, untold
    void RefreshAllCooldown();                              // reports each slot skill's own cooldown entry
    void SkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn);
    void Dispose();

    void RemoveAllObservers();
    bool IsWatched() const { return !cardObservers().empty(); }

    // --- queries -----------------------------------------------------------------------
    bool HasSkill() const;                                  // any slot names a skill
    using CardInstance::HasSkill;
    bool HasAnyOfTheseSkills(const std::vector<Skills>& skills) const;
    int GetSkillIntensity(Skills skill) const;              // last slot with it; -1 when none
    std::optional<CardSkill> FindSkill(Skills skill) const; // first slot with it
    int GetCurrentTimer() const;
    bool AdaptContainsTeam(CardTeam team) const;
    bool AddAdaptTeam(CardTeam team);
    CardTeam GetAdaptTeamFromList(const std::vector<CardTeam>& teams) const;
    static std::vector<Hexling::Core::HashedString> GetGUIDEnumerator(
        const std::vector<std::shared_ptr<CombatCardInstance>>& cards);
    // A short identity unique in the process ("<prefix>#<n>", prefix of at most 4 letters):
    // kept inside the string, so copying it into events and modifiers never allocates.
    static Hexling::Core::HashedString NewBattleIdentity(std::string_view prefix) {
        return BattleIdentity(prefix, TakeBattleIdentityNumber());
    }
    // The same in two steps: the number taken in turn, the text written from it later.
    static std::uint32_t TakeBattleIdentityNumber();
    static Hexling::Core::HashedString BattleIdentity(std::string_view prefix, std::uint32_t number);
    static const char* boolText(bool value) { return value ? "true" : "false"; }

    // The skill of slot 0, 1 or 2 (the empty skill for other numbers), read from the
    // definition once when the card is made: a battle card's definition and level are fixed.
    CardSkill GetCardSkill(int skillNumber) const {
        return skillNumber >= 0 && skillNumber < 3 ? m_slotSkills[static_cast<std::size_t>(skillNumber)]
                                                   : CardInstance::GetCardSkill(skillNumber);
    }

    // Calls fn(slotIndex, cardSkill) for every non-empty skill slot in slot order.
    template <typename Fn>
    void ForEachSlotSkill(Fn&& fn) const {
        for (int i = 0; i < 3; ++i) {
            const CardSkill skill = GetCardSkill(i);
            if (skill.skillID != Skills::none) fn(i, skill);
        }
    }

    // --- attack and damage -------------------------------------------------------------
    static std::string FixAnimPrefix(const std::string& animName, PlayerTeam cardTeam);
    std::vector<CombatReactionPair> CombatSimulation(CombatCardInstance& attacker, CombatInstance& combat);
    static std::vector<CombatReactionPair> CombatSimulation(
        CombatCardInstance& attacker, CombatCardInstance& targetCard, int targetHealth, double targetBulletProof,
        double targetForceField, bool targetIsSilenced, bool targetIsFrozen, bool targetIsPoisoned,
        bool targetHasCounterAttacked, double attackerPierceValue, const CalcCombatSimulationSortOrderFunc& orderFunc);
    static void AddSimpleAttackIfNoAttackAlready(std::vector<CombatReactionPair>& reactionPairs);
    static int CalcCombatSimulationSortOrder(CombatAnimID combatAnimID);

    // --- fields ------------------------------------------------------------------------
    std::vector<CardTeam> adaptTeam;
    OrderedTable<int> skillCooldown;
    bool hasChallenged = false;
    bool hasCounterAttacked = false;
    int directCardNumber = -1;

private:
    friend class BattleShell;  // tells the card's observers the battle core's changes as they happen

    void ReadSlotSkills();
    void StampHealth();
    void StampAttack();
    // Walks by index: an observer may register another one while it is told.
    template <typename Fn>
    void NotifyObservers(Fn&& fn) {
        const auto& observers = cardObservers();
        for (std::size_t i = 0; i < observers.size(); ++i)
            if (ICardObserver* observer = observers[i]) fn(*observer);
    }

    int m_attack = 0;
    int m_previousHealthSetFrame = 0;
    int m_previousAttackSetFrame = 0;
    int m_health = 0;
    int m_healthLastTick = 0;
    int m_attackLastTick = 0;
    int m_summoningSickness = 0;
    bool m_dealtDamageThisRound = false;
    bool m_silenced = false;
    std::array<CardSkill, 3> m_slotSkills{};
};

using CombatCardPtr = std::shared_ptr<CombatCardInstance>;

}  // namespace Zeph
