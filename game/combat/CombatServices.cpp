#include "combat/CombatServices.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

#include "cards/CharacterManager.h"
#include "cards/CombatAnimInfo.h"
#include "cards/EnumText.h"
#include "combat/state/BattleLookups.h"
#include "combat/state/KeptCores.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "rules/stats/VuStatManager.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph::CombatServices {

using Hexling::Core::EventParam;
using Hexling::Core::VuEvents;

// --- catalogue ------------------------------------------------------------------------------

const SkillData* CatalogueSkillData(Skills skill) {
    const auto catalogue = CharacterManager::GetAsIs();
    return catalogue ? catalogue->GetSkillData(skill).get() : nullptr;
}

const SkillData* GetSkillData(Skills skill) {
    if (skill == Skills::none) return nullptr;
    KeptCore* battle = BattleLookups::Latest();
    if (!battle) return CatalogueSkillData(skill);
    const SkillData* definition = battle->SkillDefinition(skill);
    if (!definition)
        Hexling::Core::VuLogger::LogErrorFormat("Combat", "Skill with id '{0}' has no definition in the battle's tables",
                                                SkillName(skill));
    return definition;
}

SkillTarget GetSkillTarget(Skills skill) {
    const SkillData* data = GetSkillData(skill);
    return data ? data->target : SkillTarget::None;
}

CombatPhase GetSkillActivation(Skills skill) {
    const SkillData* data = GetSkillData(skill);
    return data ? data->activationPhase : CombatPhase::Setup;
}

Skills GetBaseSkill(Skills skill) { return CharacterManager::GetBaseSkill(skill); }

const CombatAnimInfo* GetAnimInfo(CombatAnimID id) {
    KeptCore* battle = BattleLookups::Latest();
    if (!battle) {
        const auto catalogue = CharacterManager::GetAsIs();
        return catalogue ? catalogue->GetAnimInfo(id) : nullptr;
    }
    if (id == CombatAnimID::None) return nullptr;
    const CombatAnimInfo* info = battle->AnimInfo(id);
    if (!info)
        Hexling::Core::VuLogger::LogErrorFormat("Combat", "No entry for {0} in the battle's animation table", EnumName(id));
    return info;
}

std::string AnimName(const CombatAnimInfo* info) { return info ? info->animName : std::string(); }
int AnimActionId(const CombatAnimInfo* info) { return info ? static_cast<int>(info->animActionID) : 0; }
bool IsDamageReaction(const CombatAnimInfo* info) { return info && info->isDamageReaction; }

std::string GetCardBaseID(const std::string& cardId) { return CharacterManager::GetCardBaseID(cardId); }

bool DoCardsHaveSameBaseData(std::string_view a, std::string_view b) {
    // The catalogue's one-pass comparison: no search for the dash and no separate compare.
    return CharacterManager::DoCardsHaveSameBaseData(a, b);
}

TeamSkillSet GetTeamSkill(int level, CardTeam team) {
    if (team == CardTeam::None) return {};
    if (KeptCore* battle = BattleLookups::Latest()) return battle->TeamSkills(level, team);
    const auto catalogue = CharacterManager::GetAsIs();
    return catalogue ? catalogue->GetTeamSkillSet(level, team) : TeamSkillSet{};
}

// --- names ------------------------------------------------------------------------------------

namespace {
// Member names by value, made once per value (the battle asks for them in every frame).
template <typename E>
const char* CachedName(E value) {
    static std::vector<std::unique_ptr<std::string>> names;
    const int key = static_cast<int>(value);
    if (key < 0 || key > 4096) return "";
    if (static_cast<std::size_t>(key) >= names.size()) names.resize(static_cast<std::size_t>(key) + 1);
    auto& slot = names[static_cast<std::size_t>(key)];
    if (!slot) slot = std::make_unique<std::string>(EnumName(value));
    return slot->c_str();
}
}  // namespace

const char* SkillName(Skills skill) { return CachedName(skill); }
const char* TeamName(CardTeam team) { return CachedName(team); }
const char* RarityName(Rarity rarity) { return CachedName(rarity); }
const char* PhaseName(CombatPhase phase) { return CachedName(phase); }
const char* TargetName(SkillTarget target) { return CachedName(target); }
const char* PlayerTeamName(PlayerTeam team) { return CachedName(team); }

bool DebugEnabled() { return !Hexling::Core::HexlingConstants::isProductionBuild; }

// --- tuning ------------------------------------------------------------------------------------

using Pemble::Core::VuStaticVariables;

int TuningInt(const char* key) { return VuStaticVariables::InstalledInt(key); }

float TuningFloat(const char* key) { return VuStaticVariables::InstalledFloat(key); }

// --- event bus and statistics ------------------------------------------------------------------

namespace {
// The few event names the battle sends, kept as strings once (looked up by hash) so a
// dispatch without listeners costs no allocation.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};
// An event name kept once, with the last answer to "does anyone listen?" and the bus's
// registration count it was given at: the answer stands until a listener joins or leaves.
struct InternedName {
    const std::string* text = nullptr;
    mutable std::uint64_t answeredAt = 0;
    mutable bool answered = false;
    mutable bool listened = false;
};
const InternedName& Interned(std::string_view name) {
    static std::unordered_map<std::string, InternedName, NameHash, std::equal_to<>> names;
    // The names are mostly literals, so the same text comes from the same address: a small
    // table by address answers most lookups with one comparison instead of a hash.
    struct Recent {
        const char* data = nullptr;
        const InternedName* interned = nullptr;
    };
    static std::array<Recent, 64> recent;
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) & 63u];
    if (slot.data == name.data() && slot.interned && std::string_view(*slot.interned->text) == name) return *slot.interned;
    auto found = names.find(name);
    if (found == names.end()) {
        found = names.emplace(std::string(name), InternedName{}).first;
        found->second.text = &found->first;
    }
    slot = Recent{name.data(), &found->second};
    return found->second;
}
bool HasListenersInterned(const InternedName& name) {
    if (VuEvents::supportsEventHistory()) return true;
    const std::uint64_t version = VuEvents::RegistrationVersion();
    if (!name.answered || name.answeredAt != version) {
        name.listened = VuEvents::ListenerCount(*name.text) > 0;
        name.answeredAt = version;
        name.answered = true;
    }
    return name.listened;
}
}  // namespace

bool HasListeners(std::string_view eventName) { return HasListenersInterned(Interned(eventName)); }

void Dispatch(std::string_view eventName) {
    const InternedName& name = Interned(eventName);
    if (HasListenersInterned(name)) VuEvents::DispatchEvent(*name.text, std::vector<EventParam>{});
}

void Dispatch(std::string_view eventName, const std::string& argument) {
    const InternedName& name = Interned(eventName);
    if (HasListenersInterned(name)) VuEvents::DispatchEvent(*name.text, std::vector<EventParam>{EventParam(argument)});
}

namespace {
void DispatchNamedInterned(const InternedName& name, std::initializer_list<NamedValue> pairs) {
    if (!HasListenersInterned(name)) return;
    // The names and values are kept in one buffer from dispatch to dispatch: the bus reads them
    // into the event's own bag before any listener runs, so a dispatch made by a listener may
    // fill the buffer again. Main thread only, like the bus.
    static std::vector<EventParam> arguments;
    arguments.clear();
    arguments.reserve(pairs.size() * 2);
    for (const auto& pair : pairs) {
        arguments.emplace_back(std::string(pair.name));
        switch (pair.kind) {
            case NamedValue::Kind::Int: arguments.emplace_back(static_cast<int>(pair.number)); break;
            case NamedValue::Kind::Double: arguments.emplace_back(pair.number); break;
            case NamedValue::Kind::Bool: arguments.emplace_back(pair.number != 0); break;
            case NamedValue::Kind::Text: arguments.emplace_back(pair.text); break;
            case NamedValue::Kind::Skill: arguments.emplace_back(static_cast<Skills>(static_cast<int>(pair.number))); break;
            case NamedValue::Kind::Team: arguments.emplace_back(static_cast<CardTeam>(static_cast<int>(pair.number))); break;
            case NamedValue::Kind::Side: arguments.emplace_back(static_cast<PlayerTeam>(static_cast<int>(pair.number))); break;
        }
    }
    const std::vector<EventParam>& keysAndValues = arguments;  // the vector overload, not the variadic one
    VuEvents::DispatchEventWithNamedParameters(*name.text, keysAndValues);
    arguments.clear();
}
const InternedName& Of(const EventName& name) { return *static_cast<const InternedName*>(name.interned()); }
}  // namespace

void DispatchNamed(const char* eventName, std::initializer_list<NamedValue> pairs) {
    DispatchNamedInterned(Interned(eventName), pairs);
}

EventName::EventName(std::string_view name) : m_interned(&Interned(name)) {}

bool EventName::Heard() const { return HasListenersInterned(Of(*this)); }

void Dispatch(const EventName& eventName) {
    const InternedName& name = Of(eventName);
    if (HasListenersInterned(name)) VuEvents::DispatchEvent(*name.text, std::vector<EventParam>{});
}

void Dispatch(const EventName& eventName, std::string_view argument) {
    const InternedName& name = Of(eventName);
    if (HasListenersInterned(name))
        VuEvents::DispatchEvent(*name.text, std::vector<EventParam>{EventParam(std::string(argument))});
}

void DispatchNamed(const EventName& eventName, std::initializer_list<NamedValue> pairs) {
    DispatchNamedInterned(Of(eventName), pairs);
}

namespace {
std::string Joined(StatName parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string name;
    name.reserve(size);
    for (std::string_view part : parts) name += part;
    return name;
}
}  // namespace

void RaiseStatEvent(StatName statName, double amount) {
    static const InternedName& kIncrementStat = Interned("INCREMENT_STAT");
    if (!HasListenersInterned(kIncrementStat)) return;
    // Built in place: a list from braces would copy each parameter once more.
    std::vector<EventParam> arguments;
    arguments.reserve(2);
    arguments.emplace_back(Joined(statName));
    arguments.emplace_back(amount);
    VuEvents::DispatchEvent(*kIncrementStat.text, std::move(arguments));
}

// The stat manager is made by its module at start-up; without one there is nothing to count.
void IncrementStat(StatName statName, double amount) {
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->IncrementStat(Joined(statName), amount);
}

void SetStat(StatName statName, double value) {
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->SetStatValue(Joined(statName), value);
}

void BeginStatSession(const char* sessionName, bool persistent) {
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->BeginSession(sessionName, persistent);
}

void EndStatSession(const char* sessionName) {
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->EndSession(sessionName);
}

}  // namespace Zeph::CombatServices
