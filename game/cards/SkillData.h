#pragma once
// The skill vocabulary shared by the card model and the battle: the 37 skills, their
// companion enumerations, the static skill definition `SkillData` (one per skill, loaded from
// "StaticData/SkillData" by the catalogue and read-only afterwards) and the card skill slot
// `CardSkill` (a skill with its intensity, cooldown and optional team, as a card holds it).
//
// Power formulas here use 32-bit integer arithmetic and read the tuning value
// "deckPowerBaseTurns"; a missing tuning value gives whatever the tuning table answers.

#include <array>
#include <optional>
#include <string>

#include "cards/CardEnums.h"
#include "core/json/JsonRecord.h"

namespace Zeph {

// The skills. Names are used as text (cooldown keys, sound cues, statistics): spelled exactly.
// No skill has the value 6.
enum class Skills : int {
    none = 0, Bulletproof = 1, Forcefield = 2, Rage = 3, Scratch = 4, ScratchAll = 5,
    DoubleAttack = 7, Boost = 8, BoostAll = 9, Freeze = 10, Heal = 11, Weaken = 12,
    WeakenAll = 13, HealAll = 14, Stealth = 15, Leadership = 16, Challenge = 17, Pierce = 18,
    Poison = 19, Burn = 20, Slime = 21, Leech = 22, Counterattack = 23, FirstStrike = 24,
    Smash = 25, Silence = 26, Cleanse = 27, Adapt = 28, Disenchant = 29, DisenchantAll = 30,
    Inspire = 31, Teamwork = 32, Declaw = 33, DeclawAll = 34, ForcefieldSelf = 35,
    ForcefieldAll = 36, RandomPoison = 37, RandomBurn = 38,
};

enum class SkillType : int { None = 0, OneAndDone = 1, Buff = 2, Debuff = 3, Reaction = 4, Passive = 5 };

enum class SkillTarget : int {
    None = 0, self = 1, opponent = 2, directOpponent = 3, closeOpponent = 4, opponentAll = 5,
    ally = 6, allyAll = 7, closeTeam = 8, team = 9, passiveSelf = 10,
};

enum class SkillDuration : int {
    None = 0, Instant = 1, EndOfTurn = 2, StartOfTurn = 3, DeathOfTarget = 4, RequireReapply = 5,
};

enum class DamageType : int {
    None = 0, Initialized = 1, Poison = 2, Physical = 3, Burn = 4, Beam = 5, Heal = 6, Psychic = 7,
};

enum class AnimActionID : int {
    None = 0, ParagonShift = 10, ShieldActivate = 20, ShieldPenetrated = 23, ShieldFailure = 26,
};

// The static definition of one skill. Field names are the JSON member names.
class SkillData {
public:
    Skills id = Skills::none;
    SkillType type = SkillType::None;
    SkillTarget target = SkillTarget::None;
    SkillDuration duration = SkillDuration::None;
    DamageType damageType = DamageType::None;
    CombatPhase activationPhase = CombatPhase::Setup;  // Setup: cast in every phase skills are asked for
    std::string sfxPrimary;                  // cue played once per target when the skill takes effect
    std::string sfxSecondary;
    std::string sfxEnd;                      // cue when the effect ends
    std::string nameLocalizationKey;
    std::string intensityLocalizationKey;
    std::string teamLocalizationKey;
    std::string teamSkillLocalizationKey;
    std::string descriptionLocalizationKey;
    std::string longDescriptionLocalizationKey;
    std::string teamDescriptionLocalizationKey;
    std::string icon;                        // icon and status-icon sprite name
    std::string combatActionEvent;           // animation event that triggers the effect
    std::string combatActionAnim;            // caster animation
    std::string FXName;                      // effect animation
    std::string reactFXName;                 // reaction animation on the target
    AnimActionID animActionID = AnimActionID::None;
    std::string FXAction1;
    std::string FXAction1Event;
    std::string FXReactAction1;
    std::string FXReactAction1Event;
    bool useStatusIcon = false;
    int Priority = 0;                        // animation ordering only
    int attackPowerContribution = 0;         // loaded, not read
    int healthPowerContribution = 0;         // loaded, not read
    int rawPowerContribution = 0;            // base weight in the card power estimate
    int teamAttackContribution = 0;          // weight as a team skill in the deck power estimate

    // rawContribution = AdjustContribution(..., rawPowerContribution).
    void CalculateSkillPowerContribution(int skillIntensity, int skillCooldown, int summoningSickness,
                                         int weightOverride, int& rawContribution) const;
    // The card-skill weight formula: casts over "deckPowerBaseTurns" turns times the weight.
    int AdjustContribution(int skillIntensity, int skillCooldown, int summoningSickness, int weightOverride,
                           int baseContribution) const;
    // rawContribution = intensity x teamAttackContribution^2; the other arguments are ignored.
    void CalculateTeamSkillPowerContribution(int skillIntensity, int skillCooldown, int summoningSickness,
                                             int weightOverride, int& rawContribution) const;
    int AdjustTeamContribution(int skillIntensity, int skillCooldown, int summoningSickness, int weightOverride,
                               int baseContribution) const;
    int CalcIntensity() const { return -1; }  // the status-icon amount the presentation shows
};

// One skill slot of a card at one upgrade level. A value: copied into every cast.
struct CardSkill {
    Skills skillID = Skills::none;
    std::optional<CardTeam> team;  // when present, casts keep only cards of this team
    int skillIntesity = 0;         // JSON member "skillIntesity"
    int coolDown = 0;              // owner's turns after a cast; 0 or less: none

    // The skill's share of a card's power for the card's summoning sickness and attack;
    // 0 when the catalogue has no definition of the skill.
    void CalculateSkillPowerContribution(int& rawContribution, int summoningSickness, int attack) const;
    // 0 for a zero base; base x intensity without cooldown; base - cooldown otherwise.
    int AdjustContribution(int baseContribution) const;

    friend bool operator==(const CardSkill&, const CardSkill&) = default;
};

// The empty card skill: skill none, no team, intensity 0, cooldown 0.
inline constexpr CardSkill kEmptyCardSkill{};

ZEPH_JSON_ENUM(Skills, none, Bulletproof, Forcefield, Rage, Scratch, ScratchAll, DoubleAttack, Boost, BoostAll,
               Freeze, Heal, Weaken, WeakenAll, HealAll, Stealth, Leadership, Challenge, Pierce, Poison, Burn, Slime,
               Leech, Counterattack, FirstStrike, Smash, Silence, Cleanse, Adapt, Disenchant, DisenchantAll, Inspire,
               Teamwork, Declaw, DeclawAll, ForcefieldSelf, ForcefieldAll, RandomPoison, RandomBurn)
ZEPH_JSON_ENUM(SkillType, None, OneAndDone, Buff, Debuff, Reaction, Passive)
ZEPH_JSON_ENUM(SkillTarget, None, self, opponent, directOpponent, closeOpponent, opponentAll, ally, allyAll, closeTeam,
               team, passiveSelf)
ZEPH_JSON_ENUM(SkillDuration, None, Instant, EndOfTurn, StartOfTurn, DeathOfTarget, RequireReapply)
ZEPH_JSON_ENUM(DamageType, None, Initialized, Poison, Physical, Burn, Beam, Heal, Psychic)
ZEPH_JSON_ENUM(AnimActionID, None, ParagonShift, ShieldActivate, ShieldPenetrated, ShieldFailure)

ZEPH_JSON_RECORD(SkillData, id, type, target, duration, damageType, activationPhase, sfxPrimary, sfxSecondary, sfxEnd,
                 nameLocalizationKey, intensityLocalizationKey, teamLocalizationKey, teamSkillLocalizationKey,
                 descriptionLocalizationKey, longDescriptionLocalizationKey, teamDescriptionLocalizationKey, icon,
                 combatActionEvent, combatActionAnim, FXName, reactFXName, animActionID, FXAction1, FXAction1Event,
                 FXReactAction1, FXReactAction1Event, useStatusIcon, Priority, attackPowerContribution,
                 healthPowerContribution, rawPowerContribution, teamAttackContribution)
ZEPH_JSON_RECORD(CardSkill, skillID, team, skillIntesity, coolDown)

}  // namespace Zeph
