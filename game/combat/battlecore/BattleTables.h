#pragma once

// The tables a battle core reads, made from one catalogue and one tuning table and reused by
// every battle: each skill's definition numbers by skill number, each card definition's
// numbers at a level (attack, health, sickness, slot skills), the team skills a team reaches
// at a reputation, each paragon's team levels, and the tuning values a battle reads. Entries
// are made on first use and kept; a battle's set-up copies small values out of them.
//
// Main thread only (like the battle). The catalogue must outlive the tables.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cards/CardData.h"
#include "cards/ParagonInstance.h"
#include "cards/SkillData.h"
#include "cards/TeamSkillData.h"

namespace Zeph {
class CharacterManager;
}

namespace Zeph::BattleCore {

constexpr int kTeams = 32;  // CardTeam values are below this

// What a cast lying on a card is, as the rules ask it: one bit each, so a card's "has any
// effect that ..." is one test of the bits of all its effects together.
namespace EffectFlag {
constexpr std::uint32_t Freeze = 1u << 0;
constexpr std::uint32_t Leadership = 1u << 1;
constexpr std::uint32_t Inspire = 1u << 2;
constexpr std::uint32_t Stealth = 1u << 3;
constexpr std::uint32_t Weaken = 1u << 4;           // Weaken or WeakenAll
constexpr std::uint32_t OverTime = 1u << 5;         // Poison, Burn, RandomPoison, RandomBurn
constexpr std::uint32_t PoisonKind = 1u << 6;       // Poison or RandomPoison
constexpr std::uint32_t Shield = 1u << 7;           // of the Forcefield family
constexpr std::uint32_t Debuff = 1u << 8;           // a Debuff, or Poison
constexpr std::uint32_t Buff = 1u << 9;             // a Buff
constexpr std::uint32_t Rage = 1u << 10;
constexpr std::uint32_t StartOfTurn = 1u << 11;     // lasting to the start of the owner's turn
constexpr std::uint32_t EndOfTurn = 1u << 12;       // lasting to the end of the owner's turn
constexpr std::uint32_t RequireReapply = 1u << 13;  // lasting while re-applied
constexpr std::uint32_t Challenge = 1u << 14;
// --- set-up, attacks and the randomizer ---
// A Leadership cast by a paragon (set on the cast as the paragon makes it, never on a
// definition): the leadership an attacking card drops.
constexpr std::uint32_t ParagonLeadership = 1u << 15;
}  // namespace EffectFlag

// How a cast lands on a living card, resolved once per skill and cast class: as a lasting
// effect (not instant, or no definition), or instantly as a heal, as damage (through the
// shield), as a strip of effects, or as no more than the attack recount.
// A lasting effect in three, so a skill event's loop is chosen by this one byte: with a rule of
// its own first (Lasting), of the shield family without one (LastingShield), any other without
// one (LastingPlain). The three come first (IsLasting).
enum class Landing : std::uint8_t { Lasting, LastingShield, LastingPlain, Recount, Heal, Damage, Strip };
constexpr bool IsLasting(Landing landing) { return landing <= Landing::LastingPlain; }

// What a lasting cast of a skill does as it comes to lie on a card, besides joining its list
// and the recounts every one of them makes: one bit each.
namespace LastingBit {
constexpr std::uint8_t Rule = 1;    // the skill has a rule of its own first (marks, icons, effects taken off)
constexpr std::uint8_t Boost = 2;   // a boost: the card keeps at least the cast's intensity of attack
constexpr std::uint8_t Shield = 4;  // of the Forcefield family: its strength's entry is made as it lands
}  // namespace LastingBit

struct SkillEntry;

// What a cast of a skill carries of its definition (none of it without one), made once per
// skill so that a cast takes it in one copy.
struct CastDefinition {
    const SkillEntry* entry = nullptr;  // none when the skill has no definition
    Skills id = Skills::none;
    SkillType type = SkillType::None;
    SkillDuration duration = SkillDuration::None;
    Skills base = Skills::none;
    std::uint32_t flags = 0;            // the definition's EffectFlag bits
    std::uint16_t ruleCarried = 0;      // the definition's: its rule acts only on a card carrying these
    std::uint8_t lasting = 0;           // the definition's LastingBit bits
};  // small: with it a cast stays within 64 bytes
static_assert(EffectFlag::Challenge < (1u << 16), "a rule's carried effects fit in CastDefinition::ruleCarried");

// The numbers of one skill definition the rules read.
struct SkillEntry {
    bool defined = false;
    Skills id = Skills::none;
    SkillType type = SkillType::None;
    SkillTarget target = SkillTarget::None;
    SkillDuration duration = SkillDuration::None;
    DamageType damageType = DamageType::None;
    CombatPhase activation = CombatPhase::Setup;
    Skills base = Skills::none;  // the skill family's base
    std::uint32_t effectFlags = 0;  // what an effect of the skill is (EffectFlag bits)
    // --- skill landings and casts ---
    std::array<Landing, 3> landing{};  // by cast class, in the order Attack, Defense, Special
    std::uint8_t lasting = 0;          // LastingBit bits
    // A rule acting only on a card that carries one of these (EffectFlag bits), or where a sink
    // hears the card's changes (its icons): its lasting cast's rule is left out elsewhere.
    std::uint32_t ruleCarried = 0;
    CastDefinition cast;  // what a cast of it carries (filled once every entry has its place)
    // Aimed at opposing cards picked or named by lane (opponent, closeOpponent, opponentAll): a
    // dead target of its skill event is chosen again or dropped. Any other skill's stays.
    bool retargets = false;
};

// The routine a card's cast step takes for a slot's skill, chosen once where the card level is
// made (a slot made elsewhere keeps ById: the step then asks the skill's id).
enum class CastRoute : std::uint8_t {
    ById,
    Plain,        // cast straight onto its definition's targets, with no test of its own
    Bulletproof,  // as Plain, but nothing for a card already bulletproof
    NoCast,       // acts elsewhere or not at all (a card's Counterattack slot is walked in every phase)
    Leadership,   // the skill branch's routines of their own
    Heal,
    Cleanse,
    Challenge,
    Other,  // the rest of the skill branch
};

constexpr CastRoute CastRouteOf(Skills id) {
    switch (id) {
        case Skills::Bulletproof: return CastRoute::Bulletproof;
        case Skills::Forcefield:
        case Skills::ForcefieldSelf:
        case Skills::ForcefieldAll:
        case Skills::Scratch:
        case Skills::ScratchAll:
        case Skills::HealAll:
        case Skills::Smash:
        case Skills::BoostAll:
        case Skills::Weaken:
        case Skills::WeakenAll:
        case Skills::Burn: return CastRoute::Plain;
        case Skills::Rage:
        case Skills::DoubleAttack:
        case Skills::Poison:
        case Skills::Slime:
        case Skills::Leech:
        case Skills::Counterattack:
        case Skills::FirstStrike:
        case Skills::Adapt:
        case Skills::RandomPoison:
        case Skills::RandomBurn: return CastRoute::NoCast;
        case Skills::Leadership: return CastRoute::Leadership;
        case Skills::Heal: return CastRoute::Heal;
        case Skills::Cleanse: return CastRoute::Cleanse;
        case Skills::Challenge: return CastRoute::Challenge;
        default: return CastRoute::Other;
    }
}

// A card skill without the optional: team None means no team limit. Aligned to 32 bytes (its
// size a power of two): a card level's slot is read by its index shifted.
// The one-byte fields sit together after `hasTeam` so that the whole fits in 32 bytes (made
// with designated initialisers).
struct alignas(32) SlotSkill {
    Skills id = Skills::none;
    CardTeam team = CardTeam::None;
    bool hasTeam = false;  // the definition names a team (possibly None)
    // --- skill landings and casts: read from the definition once per card level ---
    bool offensive = false;  // aimed at the opposing side (the opposing row's stealth counts down after a cast)
    std::uint8_t afterEvent = 0;  // what its cast does once its one event has run (bits below)
    static constexpr std::uint8_t kStartsCooldown = 1;  // the slot's cooldown starts (Silence, DisenchantAll)
    static constexpr std::uint8_t kChallenged = 2;      // the caster has challenged (Challenge)
    // --- phase walks and the team-skill stream ---
    bool retargets = false;  // the definition's: its skill event's dead targets are chosen again (a card level's slots)
    CastRoute route = CastRoute::ById;  // CastRouteOf(id) in a card level's slots
    int intensity = 0;
    int coolDown = 0;
    const SkillEntry* definition = nullptr;  // its skill's entry in the tables (none: looked up by id)
};
static_assert(sizeof(SlotSkill) == 32, "a slot skill outgrew 32 bytes: a card level's slot is read by its index shifted");

// A card definition at one level.
struct CardLevel {
    const CardData* data = nullptr;
    int attack = 0;
    int health = 0;
    int sickness = 0;
    int skillCount = 0;
    CardTeam team = CardTeam::None;
    std::uint32_t baseKey = 0;  // equal for ids with the same part before the first '-'
    std::array<SlotSkill, 3> slots{};
    // What the attack and targeting rules ask of the slots, read once.
    bool castable = false;         // a slot skill with a definition that is neither Passive nor Reaction
    bool hasRage = false;
    bool hasDoubleAttack = false;
    bool hitsWithSkills = false;   // Rage, Poison, Slime or Leech: something follows a hit
    bool hasPierce = false;
    int pierce = 0;                // the last Pierce slot's intensity
    int counterSlot = -1;          // the first Counterattack slot
    int slimeSlot = -1;            // the first Slime slot
    int adapt = 0;                 // the first Adapt slot's intensity (0: none)
    int lastAdapt = 0;             // the last Adapt slot's
    // Slots cast in every phase (activation Setup), and those cast in the BeforeCombat or the
    // Combat phase by a card without sickness (the every-phase slots among them, so that a lane
    // reads one mask): one bit per slot. A slot whose cast changes nothing (a passive skill
    // without cooldown, not aimed at the opposing side) has none.
    std::uint8_t everyPhaseSlots = 0;
    std::uint8_t beforeCombatSlots = 0;
    std::uint8_t combatSlots = 0;
};

// A paragon definition in a skin at a level: its health and its team levels.
struct ParagonLevel {
    int health = 0;
    std::array<int, kTeams> teamLevel{};
};

class BattleTables {
public:
    // Reads the catalogue's skills and the tuning values; everything else on first use.
    explicit BattleTables(const CharacterManager& catalogue);
    ~BattleTables();
    BattleTables(const BattleTables&) = delete;
    BattleTables& operator=(const BattleTables&) = delete;

    const SkillEntry& Skill(Skills skill) const {
        const auto index = static_cast<std::size_t>(skill);
        return index < m_skillCount ? m_skillData[index] : m_noSkill;
    }
    // Made on first use; a small direct-mapped memo answers the decks' repeated cards. The
    // definition is held from its first use for the tables' life (see Hold).
    const CardLevel& Card(const CardDataPtr& definition, int level) {
        const CardData& data = *definition;
        const std::uint64_t hash =
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&data)) ^ static_cast<std::uint64_t>(level)) *
            0x9E3779B97F4A7C15ULL;
        Memo& memo = m_cardMemo[static_cast<std::size_t>(hash >> 54)];  // 1,024 entries
        if (memo.data == &data && memo.level == level) return *memo.entry;
        return HeldCard(definition, level, memo);
    }
    const CardLevel& EmptyCard() const { return m_emptyCard; }        // a card without definition
    SlotSkill SlotOf(const CardSkill& skill) const;                    // a card skill as a card level's slot holds it
    const ParagonLevel& Paragon(const ParagonInstance& paragon);       // made on first use; a small memo answers repeats
    // The paragons' entries are read again at their next use, in place (team levels follow
    // the player's experience, which changes between battles).
    void ForgetParagons() { ++m_paragonEpoch; }
    // Made on first use; empty for None. A team's set at a low reputation is answered from a
    // flat table once asked (the sets stay where the map made them).
    const TeamSkillSet& TeamSkills(int reputation, CardTeam team) { return KeptSkills(reputation, team).set; }
    // --- phase walks and the team-skill stream ---
    // A team's set with each skill as the slot skill its paragon casts (the skill's entry in
    // these tables, no cooldown), made once with the set.
    struct KeptTeamSkills {
        TeamSkillSet set;
        std::array<SlotSkill, 3> slots{};
        int count = 0;  // the set's size, the bound of a walk of its slots
    };
    const KeptTeamSkills& KeptSkills(int reputation, CardTeam team) {
        const auto t = static_cast<std::size_t>(static_cast<int>(team));
        const auto r = static_cast<std::size_t>(static_cast<unsigned>(reputation));
        if (t < static_cast<std::size_t>(kTeams) && r < kFlatReputations)
            if (const KeptTeamSkills* kept = m_teamSkillsFlat[t][r]) return *kept;
        return LookUpTeamSkills(reputation, team);
    }
    // Makes the team-skill entries of every team at reputations 0 to `below` - 1 now, so they
    // stay what the catalogue answered when the tables were made.
    void AskTeamSkills(int below) {
        for (int team = 1; team < kTeams; ++team)
            for (int reputation = 0; reputation < below; ++reputation) TeamSkills(reputation, static_cast<CardTeam>(team));
    }

    // Tuning values, read once.
    int teamCardsRequired = 0;
    int maxTimesNoChange = 0;
    int startingHandSize = 0;
    int attackVariants = 0;         // random variants of the card-ahead attack animation
    int paragonAttackVariants = 0;  // of the paragon attack animation
    bool attackAnimKnown = false;
    bool paragonAttackAnimKnown = false;
    // --- phase walks and the team-skill stream ---
    // Whether some card level made so far casts a slot in the Combat phase (its every-phase or
    // its combat slots): set as the level is made, never cleared. While it is false, a combat
    // lane is its card's attacks alone.
    bool combatCasts = false;

private:
    struct Memo {
        const CardData* data = nullptr;
        int level = 0;
        const CardLevel* entry = nullptr;
    };
    const CardLevel& MakeCard(const CardData& data, int level);
    // --- phase walks and the team-skill stream ---
    static constexpr std::size_t kFlatReputations = 64;
    const KeptTeamSkills& LookUpTeamSkills(int reputation, CardTeam team);  // the map, and the flat table's entry
    std::array<std::array<const KeptTeamSkills*, kFlatReputations>, kTeams> m_teamSkillsFlat{};
    std::uint32_t BaseKey(const std::string& id);
    std::array<Memo, 1024> m_cardMemo{};
    struct ParagonMemo {
        std::uint64_t key = 0;
        const ParagonLevel* entry = nullptr;
        std::uint32_t epoch = 0;  // m_paragonEpoch when it was kept
    };
    std::array<ParagonMemo, 16> m_paragonMemo{};  // the last paragons asked for
    CardLevel m_emptyCard;

    const CharacterManager& m_catalogue;
    std::vector<SkillEntry> m_skills;
    const SkillEntry* m_skillData = nullptr;  // m_skills, filled once: read without a size division
    std::size_t m_skillCount = 0;
    SkillEntry m_noSkill;
    std::unordered_map<std::uint64_t, std::unique_ptr<CardLevel>> m_cards;
    struct KeptParagon {
        std::unique_ptr<ParagonLevel> level;
        std::uint32_t epoch = 0;  // m_paragonEpoch when it was read
    };
    std::unordered_map<std::uint64_t, KeptParagon> m_paragons;
    std::uint32_t m_paragonEpoch = 0;
    std::unordered_map<std::uint64_t, KeptTeamSkills> m_teamSkills;
    std::unordered_map<std::string, std::uint32_t> m_baseKeys;
    std::vector<int> m_experienceCurve;
    KeptTeamSkills m_none;
    // --- the skipped battle: definitions held ---
    // The entries and memos are found by a definition's address: each card and paragon
    // definition is held from the moment it is first looked up until the tables go, so that no
    // other definition can take its address meanwhile (asked on a memo miss, so not per card).
    void Hold(const std::shared_ptr<const void>& definition);
    // A card's entry after a memo miss: the definition held, the entry made or found, the memo set.
    const CardLevel& HeldCard(const CardDataPtr& definition, int level, Memo& memo);
    std::unordered_set<const void*> m_heldAddresses;
    std::vector<std::shared_ptr<const void>> m_held;
};

}  // namespace Zeph::BattleCore
