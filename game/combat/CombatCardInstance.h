#pragma once

// A card taking part in one battle, as the presentation and callers read it. It derives from
// the owned card, which answers every number from the definition, and adds what the battle
// changes while it runs: health and attack with their values at the start of the frame,
// summoning sickness, silence, stealth, the status effects lying on it, cooldowns, per-round
// flags and its lane number. Owned by its battle side; watched through `ICardObserver`.
//
// A card of a battle on the battle core is a face of the core's card: its operations (damage,
// reset, effects, attacks, queries) read and change the core's state, and its observers are
// told the core's changes as the rules make them (the core's shell keeps the numbers here in
// step). A card outside a battle (a screen's, or one whose battle is over) keeps its own
// numbers: damage, heals, attack and reset work on them; effects and attacks need a battle.
//
// The card's own skills are walked over all three slots, skipping empty ones, so a skill
// behind an empty slot is still found.
//
// Trap: health and sickness writes through the plain accessors do not notify; `setAttack`
// and `setSilenced` do.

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
#include "combat/battlecore/BattleKinds.h"
#include "combat/state/BattlePool.h"

namespace Zeph {

namespace BattleCore {
class Battle;
}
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

class BattleShell;
class SkillInstance;
using SkillInstancePtr = std::shared_ptr<SkillInstance>;

// What a reaction prediction is told of the target besides its numbers.
enum class TargetMark : std::uint8_t { None = 0, Silenced = 1, Frozen = 2, Poisoned = 4, CounterAttacked = 8 };
constexpr TargetMark operator|(TargetMark a, TargetMark b) {
    return static_cast<TargetMark>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasMark(TargetMark marks, TargetMark mark) {
    return (static_cast<std::uint8_t>(marks) & static_cast<std::uint8_t>(mark)) != 0;
}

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
    CombatCardInstance(std::shared_ptr<const CardData> definition, PlayerTeam side, int upgradeLevel);  // reset
    CombatCardInstance(const std::shared_ptr<const ParagonData>& paragon, PlayerTeam side, int upgradeLevel);  // no reset
    ~CombatCardInstance() override;

    // A card of a battle on the battle core reads and changes the core's state of it; any other
    // card (made for a screen, or after its battle) keeps its own numbers.
    bool inBattle() const { return m_shell != nullptr; }
    BattleShell* battleShell() const { return m_shell; }  // the shell of its battle on the core; none

    // --- battle values (plain accessors, no notification) -------------------------------
    int health() const override { return m_health; }
    void setHealth(int value) override;             // plain: no notification
    int healthLastTick() const override { return m_healthLastTick; }
    void setHealthLastTick(int value) override { m_healthLastTick = value; }
    int attack() const override { return m_attack; }
    void setAttack(int value) override;             // notifying write; never stores below 0
    int attackLastTick() const override { return m_attackLastTick; }
    void setAttackLastTick(int value) override { m_attackLastTick = value; }
    int summoningSickness() const override { return m_summoningSickness; }
    void setSummoningSickness(int value) override;  // plain: no notification

    bool silenced() const { return m_silenced; }
    void setSilenced(bool value);  // notifies on every write
    bool dealtDamageThisRound() const;
    void setDealtDamageThisRound(bool value);
    int invisibilityCounter() const;               // stealth countdowns left (0 without stealth)

    // --- stat changes (Part of the card's interface the battle and developer aids call) ------
    void ApplyDamage(const DamageEvent& damageEvent);       // health by the record; observers and skill statistics told
    void ResetCard();                                       // full health, base attack, no effects or observers, its sickness
    void ReduceSummoningSickness(CombatInstance& combat);   // one turn less (not while frozen); observers told
    void SetUpNumbers();                                    // full health, base attack and sickness, untold
    void RefreshAllCooldown();                              // reports each slot skill's own cooldown entry
    void SkillCooldownChanged(Skills skill, int cooldown, bool endOfTurn);
    void RefreshCooldownUI(Skills skill, int cooldown);     // does nothing
    void RemoveCard(CombatInstance& combat);                // every effect's modifiers out of the group; no adapted teams
    void Dispose();

    void RemoveAllObservers();
    bool IsWatched() const { return !cardObservers().empty(); }

    // --- queries -----------------------------------------------------------------------
    bool HasSkill() const;                                  // any slot names a skill
    using CardInstance::HasSkill;
    bool HasCastableSkill() const;                          // a slot skill that is neither Passive nor Reaction
    bool HasAnyOfTheseSkills(const std::vector<Skills>& skills) const;
    int GetSkillIntensity(Skills skill) const;              // last slot with it; -1 when none
    std::optional<CardSkill> FindSkill(Skills skill) const; // first slot with it
    double GetCounterAttackValue(CombatInstance& combat) const;  // the last Counterattack's intensity; 0 when none
    int GetCurrentTimer() const;
    bool HasSkillOnMe(Skills skill) const;                  // an effect of the skill lies on the card
    bool HasSkillOnMe(const std::vector<Skills>& skills) const;
    bool hasDebuff() const;                                 // an effect of type Debuff, or a poison
    bool HasBuffs(CombatInstance& combat) const;            // an effect of type Buff, or a rage
    bool IsFrozen(CombatInstance& combat) const;            // its "icebeam" strength is above 0
    bool HasStealth(CombatInstance& combat) const;          // its "invisible" strength is above 0
    bool CheckIfDuplicateInspire(const CombatCardInstance* casterCard) const;  // false when an Inspire on it came from that card
    bool CheckIfDuplicateInspire(const ParagonInstance* casterParagon) const;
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

    // --- status effects (CombatCardEffects.cpp) ------------------------------------------
    std::vector<SkillInstancePtr> skillsOnMe() const;       // the effects lying on the card, in the order they came
    const std::vector<SkillInstancePtr>& mySkills() const { return m_mySkills; }
    std::vector<std::pair<std::string, bool>> skillsToBeReapplied() const;  // re-application marks: true = renewed
    void AddSkillsCastedOnMe(const SkillInstancePtr& instance, CombatInstance& combat);  // a cast takes effect on the card
    void ActivateInstantSkills(const SkillInstancePtr& instance, CombatInstance& combat);  // an instant cast resolved here
    void RemoveSkillsAndFX(const std::vector<SkillInstancePtr>& skillsToRemove, AnimHint hint);  // off the card, last first, StopFX told
    void AddStatusIcon(const SkillInstance& instance);      // StatusIcon(icon, intensity, true) when the skill shows one
    void RemoveStatusIcon(const SkillInstance& instance);   // StatusIcon(icon, -1, false) when the skill shows one
    void RemoveStartOfTurnSkills(CombatInstance& combat);   // what goes at the start of the owner's turn
    void RemoveEndOfTurnSkills(CombatInstance& combat);     // what goes at its end; attack and silence recounted
    void ReapplySkill(const std::string& skill);            // the mark of "Burn", "RandomBurn" or "Slime" renewed
    void ReapplyNeedsApplication();                         // every mark due again
    bool TakeDamageOverTime();                              // poison and burn; true when the card died of them
    void ReduceInvisibilityCounter(CombatInstance& combat); // one stealth countdown
    void ApplyDisenchant(CombatInstance& combat);           // every buff's modifiers out of the group; the buffs stay
    void AddMySkillsCasted(const SkillInstancePtr& instance);  // recorded as cast by this card
    // The card's own skill events for the battle's phase, cast by CombatInstance::CardSkillCast
    // in slot order (each enumeration from the first slot).
    Generator<CombatEventPtr> CreateSkillEvents(CombatInstance& combat);

    // --- attack and damage (CombatCardAttack.cpp) ----------------------------------------
    int CanCardAttack(CombatInstance& combat);              // 0, 1 or 2 attacks this turn (a double attack's cooldown starts)
    ActionInfoPtr AttackCard(CombatCardInstance& card, CombatInstance& combat);  // one attack; its first follow-up, chained
    bool ReceiveDamage(int damage, double pierceValue, CombatInstance& combat);  // an attack's damage; true when it reached health
    void ReceiveCounterAttack(double damage, CombatInstance& combat);  // skill damage past shields, on a living card
    void AttackParagon(ParagonInstance& paragon, CombatInstance& combat);  // one attack on the opposing paragon
    static void ReboxActionInfoFunctions(std::vector<ActionInfoPtr>& nextActionInfos);  // each action runs, then hands on the next
    static std::string FixAnimPrefix(const std::string& animName, PlayerTeam cardTeam);
    std::vector<CombatReactionPair> CombatSimulation(CombatCardInstance& attacker, CombatInstance& combat);
    static std::vector<CombatReactionPair> CombatSimulation(CombatCardInstance& attacker, CombatCardInstance& targetCard,
                                                            int targetHealth, double targetBulletProof, double targetForceField,
                                                            TargetMark targetMarks, double attackerPierceValue,
                                                            const CalcCombatSimulationSortOrderFunc& orderFunc);
    static void AddSimpleAttackIfNoAttackAlready(std::vector<CombatReactionPair>& reactionPairs);
    static int CalcCombatSimulationSortOrder(CombatAnimID combatAnimID);

    // --- fields ------------------------------------------------------------------------
    std::vector<CardTeam> adaptTeam;
    bool hasChallenged = false;
    bool hasCounterAttacked = false;
    // What the battle core owns inside a battle (the shell brings them up to the core's after
    // each change): the running cooldowns under their keys (a slot's cast's: the skill's name
    // and slot; the double attack's), and the lane of the card's latest attack.
    const OrderedTable<int>& skillCooldown() const { return m_skillCooldown; }
    int directCardNumber() const { return m_directCardNumber; }
    // A cooldown of a card outside a battle (refused, with a warning, inside one: the core owns it).
    void SetSkillCooldown(const std::string& key, int rounds);

private:
    friend class BattleShell;  // binds the card to its battle's core and tells its observers the core's changes

    OrderedTable<int> m_skillCooldown;
    int m_directCardNumber = -1;

    void ReadSlotSkills();
    void StampHealth();
    void StampAttack();
    void ShowAttack(int value);  // the notifying attack write on the card's own numbers
    BattleCore::Battle* Core() const;  // the core of the card's battle, hearing its changes; none outside one
    void Settle() const;               // the battle's cards and lists brought up to the core after a change
    template <typename Step>
    void StepInCore(Step&& step);      // a step on the core, then Settle; nothing outside a battle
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
    std::vector<SkillInstancePtr> m_mySkills;
    BattleShell* m_shell = nullptr;       // the shell of the battle on the core the card belongs to
    std::uint8_t m_ref = 0xFF;            // the card's index in that core
};

using CombatCardPtr = std::shared_ptr<CombatCardInstance>;

}  // namespace Zeph
