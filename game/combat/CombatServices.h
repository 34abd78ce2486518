#pragma once

// The combat engine's one doorway to its neighbours: catalogue lookups, tuning values, the
// event bus and statistics. Keeping these calls in one place keeps the battle code about
// the battle, and keeps the event texts in one spot each.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/CardData.h"
#include "cards/SkillData.h"
#include "cards/TeamSkillData.h"
#include "core/base/HashedString.h"

namespace Zeph {

class CombatAnimInfo;
enum class CombatAnimID : int;

namespace CombatServices {

// --- catalogue ------------------------------------------------------------------------
const SkillData* CatalogueSkillData(Skills skill);     // the catalogue's own answer
// None without definition. During a battle the tables its core plays from answer (the
// definitions valid for the battle's life, see BattleLookups); outside any, the catalogue.
const SkillData* GetSkillData(Skills skill);
SkillTarget GetSkillTarget(Skills skill);              // None without definition
CombatPhase GetSkillActivation(Skills skill);          // Setup without definition
Skills GetBaseSkill(Skills skill);                     // the skill family's base
// None when the table has no entry; during a battle its tables' copy (valid for the battle's life).
const CombatAnimInfo* GetAnimInfo(CombatAnimID id);
std::string AnimName(const CombatAnimInfo* info);          // fixed name, empty without entry
int AnimActionId(const CombatAnimInfo* info);
bool IsDamageReaction(const CombatAnimInfo* info);
std::string GetCardBaseID(const std::string& cardId);
// The catalogue's answer (the same id before the first '-'), compared in place without
// making the two base ids.
bool DoCardsHaveSameBaseData(std::string_view a, std::string_view b);
// The team skills a team reaches at a level (up to three, no heap list): during a battle as
// the core reads them from its tables, outside any from the catalogue.
TeamSkillSet GetTeamSkill(int level, CardTeam team);

// --- names ----------------------------------------------------------------------------
const char* SkillName(Skills skill);
const char* TeamName(CardTeam team);
const char* RarityName(Rarity rarity);
const char* PhaseName(CombatPhase phase);
const char* TargetName(SkillTarget target);
const char* PlayerTeamName(PlayerTeam team);

// Whether debug log lines are written (not in production builds); lets callers skip
// building their text.
bool DebugEnabled();

// --- tuning ---------------------------------------------------------------------------
int TuningInt(const char* key);
float TuningFloat(const char* key);

// --- event bus and statistics ---------------------------------------------------------
bool HasListeners(std::string_view eventName);      // whether dispatching would reach anyone
void Dispatch(std::string_view eventName);          // no parameters
void Dispatch(std::string_view eventName, const std::string& argument);  // one positional text
struct NamedValue {
    const char* name;
    enum class Kind { Int, Double, Bool, Text, Skill, Team, Side } kind;
    double number = 0;
    std::string text;
};
void DispatchNamed(const char* eventName, std::initializer_list<NamedValue> pairs);
// An event name looked up once. A call site keeps one (`static const EventName`), so a
// dispatch costs one remembered listener check, and the site builds its parameters only
// when `Heard()`.
class EventName {
public:
    explicit EventName(std::string_view name);
    bool Heard() const;  // whether dispatching would reach anyone
    const void* interned() const { return m_interned; }

private:
    const void* m_interned;
};
void Dispatch(const EventName& eventName);
void Dispatch(const EventName& eventName, std::string_view argument);
void DispatchNamed(const EventName& eventName, std::initializer_list<NamedValue> pairs);
// A stat's name is given in parts and joined only when the stat goes anywhere.
using StatName = std::initializer_list<std::string_view>;
void RaiseStatEvent(StatName statName, double amount);   // "INCREMENT_STAT"
void IncrementStat(StatName statName, double amount);    // straight to the stat manager
void SetStat(StatName statName, double value);
void BeginStatSession(const char* sessionName, bool persistent);
void EndStatSession(const char* sessionName);

}  // namespace CombatServices
}  // namespace Zeph
