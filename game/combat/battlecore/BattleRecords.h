#pragma once

// The plain records of a battle on the core, read by the core and by its shell: card indices,
// the modifier kinds, the event record a phase stream fills, the cast lying on a card with its
// modifier entries, a card's and a side's state, and what a side brings to a battle. Plain
// data: the rules over them are the core's (Battle.h).

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "cards/StoryDeckData.h"
#include "combat/battlecore/BattleKinds.h"
#include "combat/battlecore/BattleTables.h"

namespace Zeph::BattleCore {

using Ref = std::uint8_t;                 // a card index, or a paragon
constexpr int kMaxSideCards = 32;         // cards a side brings at most (more are left out)
constexpr int kMaxCards = 2 * kMaxSideCards;
constexpr Ref kNoRef = 0xFF;
constexpr Ref kParagonRef = 0xF0;         // + side index
constexpr int kMaxTargets = kMaxSideCards;
constexpr int kKinds = 16;

inline bool IsParagonRef(Ref ref) { return ref == kParagonRef || ref == kParagonRef + 1; }

// The modifier kinds, in the order of `ModifierKinds`.
enum class Kind : std::uint8_t {
    damage, health, bulletProof, forceField, icebeam, bewitch, invisible, pierce, scorch, poison, slime, silence, clease,
    disenchant, disenchantAll, inspire
};

// How an instant cast resolves on the card that receives it.
enum class CastClass : std::uint8_t { Attack, Defense, Special };

// What an event's action does.
// None: cancelled when validated (its attacker fell before it ran).
enum class Action : std::uint8_t { Attack, ParagonAttack, Skill, SelfBuff, TeamSkill, None };

// What follows an attack once it has hit, each run after the one before: the defender's
// counter-attack, then the attacker's leech.
struct FollowUp {
    enum class Kind : std::uint8_t { Counterattack, Leech };
    Kind kind = Kind::Counterattack;
    Ref attacker = kNoRef;
    Ref defender = kNoRef;
    int amount = 0;
    int coolDown = 0;  // Leech: the slot skill's
};

// One event of a phase stream.
struct EventRecord {
    EventKind kind = EventKind::None;
    Action action = Action::Attack;
    Ref caster = kNoRef;
    Ref attacker = kNoRef;
    Ref defender = kNoRef;
    Kind modifierKind = Kind::damage;
    std::int8_t slot = -1;          // the skill slot, -1 for none
    std::int8_t lane = -1;
    std::uint8_t targetCount = 0;
    Skills skill = Skills::none;    // the cast skill (Skill and SelfBuff)
    CardTeam skillTeam = CardTeam::None;
    int cast = -1;                  // the cast it performs
    int amount = 0;                 // SelfBuff: the attack it adds
    int animVariant = 1;            // Attack: the drawn variant of the attack animation (of the
                                    // paragon attack once validation turned it on the paragon)
    // TeamSkill: what the announcement tells (the team, its skill level, the paragon's
    // proficiency, the team's size and the adapt level).
    CardTeam team = CardTeam::None;
    int teamSkillLevel = 0;
    int proficiency = 0;
    int teamSize = 0;
    int adaptLevel = 0;
    std::array<Ref, kMaxTargets> targets{};
    void AddTarget(Ref ref) {
        if (targetCount < kMaxTargets) targets[targetCount++] = ref;
    }
};

// What a random pick of an own card asks of it besides being alive (and of a team, when given).
struct PlayerPickFilter {
    bool noInspireOnMe = false;  // carries no Inspire effect
    bool noRageSkill = false;    // has no Rage skill
    bool requireDamaged = false; // below its full health
    bool requireDebuff = false;  // carries a debuff
    int sickness = 99;           // at most this sickness
};

// What a random pick of an opposing card asks of it besides being alive and visible (and of a
// team, when given).
struct OpponentPickFilter {
    bool requiresBuff = false;     // carries a buff (or rage)
    bool canTargetFrozen = false;  // a frozen card may be picked
    bool requireCastable = false;  // has a slot skill and is not silenced
    int sickness = 99;             // at most this sickness
    int attackRequired = 0;        // at least this attack
};

// One cast of one skill: the status effect it leaves and the modifier entries it made. What
// it carries of its definition (entry, id, type, duration, base, flags...) the rules read here.
// Aligned to 64 bytes (its size a power of two): a cast's place is its index shifted.
struct alignas(64) Cast : CastDefinition {
    CastClass cls = CastClass::Special;  // set by Battle::NewCast, as every field below
    int intensity = 0;
    int coolDown = 0;
    CardTeam team = CardTeam::None;
    Ref caster = kNoRef;                // a card or a paragon
    int firstModifier = -1;             // a list through ModifierEntry::next, the newest first
    // --- skill landings and casts ---
    Landing landing = Landing::Lasting;  // how it lands on a card (the definition's, by class)
    Skills skillId() const { return id; }
    void Define(const SkillEntry& definition) { static_cast<CastDefinition&>(*this) = definition.cast; }
};
static_assert(sizeof(Cast) == 64, "a cast's index is a shift away from its place (64 bytes)");

// One change of a card's health: its damage type, and the skill behind it (none for an
// attack's hit or a reset); `desired` is the damage asked for (negative: a heal).
struct HealthChange {
    DamageType type = DamageType::None;
    Skills skill = Skills::none;
    bool fromSkill = false;
    int desired = 0;
};

// A modifier entry counted in its card's running strength of its kind (an entry outside the
// group is never made).
struct ModifierEntry {
    double flat = 0;
    int next = -1;
    Kind kind = Kind::damage;
    Ref card = kNoRef;
};

// Aligned to a cache line: its size a power of two (128 bytes), a card's place in the battle's
// array is its index shifted, with no multiplication, at every read.
struct alignas(64) CardState {
    const CardLevel* def = nullptr;
    std::uint8_t side = 0;
    bool onField = false;
    bool silenced = false;
    bool dealtDamageThisRound = false;
    bool hasChallenged = false;
    bool hasCounterAttacked = false;
    int level = 0;
    int maxHealth = 0;   // the definition's at the level, with the team bonus of a live battle
    int baseAttack = 0;  // likewise
    int health = 0;
    int attack = 0;
    int sickness = 0;
    int invisibility = 0;
    int directCardNumber = -1;
    // Cooldowns: one per slot cast key, and the double attack's own.
    std::array<int, 3> cooldown{};
    std::array<bool, 3> hasCooldown{};
    bool hasDoubleAttackCooldown = false;  // next to the slots' flags: the turn start reads the four as one word
    int doubleAttackCooldown = 0;
    // Re-application marks of Burn, RandomBurn and Slime: -1 absent, 0 due, 1 renewed.
    std::array<std::int8_t, 3> reapply{-1, -1, -1};
    std::uint32_t effectFlags = 0;      // what the effects on the card are, together (EffectFlag bits)
    // --- turn walks ---
    bool marksRenewed = false;          // a mark was renewed (set to 1) since the owner's last turn end
    // --- set-up, attacks and the randomizer ---
    // Last: a dealt card's fields from `side` to here are a default state's bytes, copied at once.
    std::vector<int> effects;           // casts lying on the card, in the order they came
};
static_assert((sizeof(CardState) & (sizeof(CardState) - 1)) == 0,
              "a card's state outgrew 128 bytes: align it to the next power of two (an index is then still a shift)");

struct ParagonState {
    bool present = false;
    int health = 0;
    const ParagonLevel* level = nullptr;
    Ref lastCard = kNoRef;
    const ParagonInstance* instance = nullptr;
};

// A fixed list of card indices.
struct RefList {
    std::array<Ref, kMaxSideCards> items{};
    int count = 0;
    Ref operator[](int i) const { return items[static_cast<std::size_t>(i)]; }
    bool empty() const { return count == 0; }
    void push_back(Ref r) {
        if (count < kMaxSideCards) items[static_cast<std::size_t>(count++)] = r;
    }
    // A list known to have room: a side's hand and field, or its played cards (a side has at most
    // kMaxSideCards cards, each dealt once and played at most once).
    void PushWithRoom(Ref r) { items[static_cast<std::size_t>(count++)] = r; }
    Ref back() const { return items[static_cast<std::size_t>(count - 1)]; }
    void EraseAt(int i) {
        // The count in a local: a store of a card's byte may alias it, so it would be read again per move.
        const int n = count;
        for (int k = i; k + 1 < n; ++k) items[static_cast<std::size_t>(k)] = items[static_cast<std::size_t>(k + 1)];
        count = n - 1;
    }
    int IndexOf(Ref r) const {
        for (int i = 0; i < count; ++i)
            if (items[static_cast<std::size_t>(i)] == r) return i;
        return -1;
    }
};

struct SideState {
    PlayerTeam team = PlayerTeam::Invalid;
    AIType ai = AIType::Standard;
    bool hasAI = true;
    ParagonState paragon;
    RefList deck;   // last = top
    RefList hand;
    RefList field;  // lane order
    RefList allPlayed;
    std::array<std::uint32_t, kMaxSideCards> playedBases{};
    int playedBaseCount = 0;
    std::array<std::pair<CardTeam, int>, kTeams> uniqueTeam{};  // in first-count order
    int uniqueTeamCount = 0;
    std::vector<CardTeam> lastTeamAttackUsed;
    bool hasPlayedCard = false;
    // The hand's cards by their level's skill count (at most its three slots), kept by the draw
    // and the play: the AI's first criterion read without a walk of the hand.
    std::array<std::uint8_t, 4> handBySkills{};
    const int* UniqueCount(CardTeam t) const {
        for (int i = 0; i < uniqueTeamCount; ++i)
            if (uniqueTeam[static_cast<std::size_t>(i)].first == t) return &uniqueTeam[static_cast<std::size_t>(i)].second;
        return nullptr;
    }
};

// What a side brings to a battle.
struct SideSetup {
    const ParagonInstance* paragon = nullptr;
    const DeckInstance* deck = nullptr;
    AIType ai = AIType::Standard;
    bool hasAI = true;
};

}  // namespace Zeph::BattleCore
