#pragma once
// The combat animation table ("StaticData/CombatAnimIDs"): one entry per animation id, read
// by the catalogue and handed to the battle presentation, which times reactions by it.
// `CombatAnimID` lives here because the catalogue keys its table by it; the combat engine and
// the presentation include this header for it.

#include <string>
#include <utility>

#include "cards/EnumText.h"
#include "cards/SkillData.h"

namespace Zeph {

enum class CombatAnimID : int {
    None = 0,
    Invalid = 1,
    REACT_Bulletproof_Protected = 10,
    REACT_Bulletproof_PartProtected = 11,
    REACT_Bulletproof_Pierced = 20,
    REACT_Forcefield_Depleted = 30,
    REACT_Forcefield_Pierced = 40,
    REACT_Forcefield_Protected = 50,
    REACT_Inspire_Activates = 60,
    REACT_Poisoned = 70,
    REACT_Leeched = 80,
    REACT_Leech_Heal = 81,
    REACT_CounterAttackNoDMG = 89,
    REACT_CounterAttackWithDMG = 90,
    REACT_Slime = 91,
    REACT_Hit = 100,
    REACT_Land = 110,
    REACT_Death = 120,
    ATTACK_CardAhead = 200,
    ATTACK_Paragon = 210,
    UI_Upgrade = 300,
};

ZEPH_JSON_ENUM(CombatAnimID, None, Invalid, REACT_Bulletproof_Protected, REACT_Bulletproof_PartProtected,
               REACT_Bulletproof_Pierced, REACT_Forcefield_Depleted, REACT_Forcefield_Pierced, REACT_Forcefield_Protected,
               REACT_Inspire_Activates, REACT_Poisoned, REACT_Leeched, REACT_Leech_Heal, REACT_CounterAttackNoDMG,
               REACT_CounterAttackWithDMG, REACT_Slime, REACT_Hit, REACT_Land, REACT_Death, ATTACK_CardAhead,
               ATTACK_Paragon, UI_Upgrade)

// One entry of the animation table.
class CombatAnimInfo {
public:
    CombatAnimInfo() = default;
    // The six values of the table; the variants are derived from a name that is present.
    CombatAnimInfo(CombatAnimID id, std::string animName, AnimActionID animActionID, int priority, float startTime, bool isDamageReaction);

    CombatAnimID id = CombatAnimID::None;
    std::string animName;
    AnimActionID animActionID = AnimActionID::None;
    float startTime = 0.0f;
    bool isDamageReaction = false;
    // Random variants, derived from the name: a name whose part after its last underscore is a
    // number N above 1 has the variants 1 up to N - 1 (the prefix is the name up to and
    // including that underscore); any other name has none (count 0, the prefix the name).
    std::string randomAnimPrefix;
    int randomVariantCount = 0;
    // The priority with which a card widget gives the animation one of its layers; the larger
    // number wins a contested layer. The table's "priority".
    int mPriority = 0;

    int Priority() const { return mPriority; }
    const std::string& GetNonRandomAnimName() const { return animName; }
    std::string GetRandomAnimName() const;  // draws through the active randomizer
    void SetAnimName(const std::string& name);   // derives the variants from the name; `animName` stays
    void CalcRandomAmount(const std::string& name);
};

// The table's members, the priority under the name "priority".
inline auto ZephJsonMembers(const CombatAnimInfo*) {
    using Hexling::Core::Json::Field;
    return std::make_tuple(Field("id", &CombatAnimInfo::id), Field("animName", &CombatAnimInfo::animName),
                           Field("animActionID", &CombatAnimInfo::animActionID), Field("priority", &CombatAnimInfo::mPriority),
                           Field("startTime", &CombatAnimInfo::startTime), Field("isDamageReaction", &CombatAnimInfo::isDamageReaction));
}

}  // namespace Zeph
