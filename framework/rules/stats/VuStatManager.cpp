// VuStatManager
//   creation and disposal    save registration, catching up with the last load
//   sessions and whitelists
//   reads and writes         stat tables, increments, sets, conditional sets
//   goals
//   saving and events

#include "rules/stats/VuStatManager.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"

namespace Pemble::Core {

using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Math::MathOperator;
using Hexling::Core::Math::VuMathTools;
using Hexling::Core::Serialization::VuSaveSystem;

// ---- creation and disposal ----

VuStatManager::~VuStatManager() { VuEvents::RemoveListener(*this); }

// An existing instance is returned as it is. A new one joins the save system and, if a save was
// loaded earlier, reads that same context, since it was not there when the load ran. With no
// earlier load it comes back without sessions and without its event handlers, as Load is what
// registers them.
std::shared_ptr<VuStatManager> VuStatManager::GetOrConstruct() {
    if (exists()) return instance();
    auto manager = Create();
    if (auto saveSystem = VuSaveSystem::GetOrConstruct()) {
        saveSystem->RegisterSystem(manager);
        if (const auto& context = saveSystem->lastLoadingContext()) manager->Load(*context);
    }
    return manager;
}

// The handlers that Load registers capture this, so they leave the bus before the base lets go of
// the instance.
void VuStatManager::Dispose() {
    VuEvents::RemoveListener(*this);
    VuSingletonBase::Dispose();
}

// ---- sessions and whitelists ----

bool VuStatManager::DoesSessionExist(std::string_view sessionName) const {
    return std::find(m_sessionCache.begin(), m_sessionCache.end(), sessionName) != m_sessionCache.end();
}

// Beginning a session that already exists restarts it: the name is not added twice and its values
// go back to 0. The zeros are written straight into the tables, so no goal fires and no
// STAT_CHANGED_EVENT goes out.
void VuStatManager::BeginSession(const std::string& sessionName, bool persistent) {
    if (!DoesSessionExist(sessionName)) m_sessionCache.push_back(sessionName);
    if (!persistent) m_nonPersistentSessions.insert(sessionName);
    // try_emplace leaves an existing list alone, so goals registered before the session began, or
    // during its last run, stay in force.
    for (auto& [stat, lists] : m_statGoals) lists.try_emplace(sessionName);
    for (auto& [stat, table] : m_statValues) {
        if (double* value = Entry(table, sessionName)) *value = 0;
        else table.emplace_back(sessionName, 0.0);
    }
}

// Takes the session's name, whitelist, goals and values away without firing anything. A goal
// callback may end the session being written: CheckGoals then finds no list and stops. The two
// special sessions only draw a warning and are ended all the same.
void VuStatManager::EndSession(const std::string& sessionName) {
    if (sessionName == SESSION_GAME || sessionName == SESSION_LIFETIME)
        VuLogger::LogWarning("The special session \"" + sessionName + "\" has been ended. This can cause unexpected behaviour");
    std::erase(m_sessionCache, sessionName);
    if (auto it = m_nonPersistentSessions.find(sessionName); it != m_nonPersistentSessions.end())
        m_nonPersistentSessions.erase(it);
    const std::uint32_t key = HashedString(sessionName).AsUInt();
    m_sessionStatWhitelists.erase(key);
    m_whitelistNames.erase(key);
    for (auto& [stat, lists] : m_statGoals) lists.erase(sessionName);
    for (auto& [stat, table] : m_statValues)
        std::erase_if(table, [&sessionName](const auto& entry) { return entry.first == sessionName; });
}

void VuStatManager::SetSessionStatWhitelist(const std::string& sessionName,
                                            const std::optional<std::vector<std::string>>& statNames) {
    if (!DoesSessionExist(sessionName)) {
        VuLogger::LogError("Could not assign a stat whitelist to the session \"" + sessionName +
                           "\" because the session doesnt exist");
        return;
    }
    const std::uint32_t key = HashedString(sessionName).AsUInt();
    // No list at all means that the session tracks every stat, while an empty list means that it
    // tracks none. Values dropped under an earlier list are not restored; their entries come back
    // at 0 with the next write of the stat.
    if (!statNames) {
        m_sessionStatWhitelists.erase(key);
        m_whitelistNames.erase(key);
        return;
    }
    std::vector<HashedString> list(statNames->begin(), statNames->end());
    m_sessionStatWhitelists[key] = list;
    m_whitelistNames[key] = sessionName;
    // Values the session already holds for unlisted stats are dropped, so GetStat answers with its
    // fallback for them. With "kills" at 4, "coins" at 9 and a list of just "kills", the 4 stays
    // and the "coins" entry goes.
    for (auto& [stat, table] : m_statValues) {
        const std::uint32_t statHash = HashedString(stat).AsUInt();
        const bool listed = std::any_of(list.begin(), list.end(), [statHash](const HashedString& s) { return s.AsUInt() == statHash; });
        if (!listed) std::erase_if(table, [&sessionName](const auto& entry) { return entry.first == sessionName; });
    }
}

// Null means that the session has no whitelist. The pointer leads into the map, so it must not be
// kept past EndSession, a whitelist reset or a Load.
const std::vector<HashedString>* VuStatManager::GetSessionStatWhitelist(std::string_view sessionName) const {
    const auto it = m_sessionStatWhitelists.find(HashedString(sessionName).AsUInt());
    return it == m_sessionStatWhitelists.end() ? nullptr : &it->second;
}

// A session without a whitelist tracks everything. The first test spares the hashing while no
// session has a list, which matters because each write asks this for every session it walks.
bool VuStatManager::Tracks(const std::string& sessionName, const std::string& statName) const {
    if (m_sessionStatWhitelists.empty()) return true;
    const auto it = m_sessionStatWhitelists.find(HashedString::StringToUInt(sessionName));
    if (it == m_sessionStatWhitelists.end()) return true;
    const std::uint32_t statHash = HashedString::StringToUInt(statName);
    return std::any_of(it->second.begin(), it->second.end(), [statHash](const HashedString& s) { return s.AsUInt() == statHash; });
}

// ---- reads and writes ----

double* VuStatManager::Entry(StatTable& table, std::string_view session) {
    // The pointer reaches into the table's vector, so adding or erasing an entry can leave it
    // dangling. Callers use it before any callback runs and fetch it again afterwards.
    for (auto& [name, value] : table)
        if (name == session) return &value;
    return nullptr;
}

// Creates the stat on first use and gives a 0 entry to each open session that tracks it and has
// none yet. This is how sessions begun before the stat was known get their value. The reference
// outlasts the adding of other stats, as unordered_map does not move its elements, but not the
// erasing of this one.
VuStatManager::StatTable& VuStatManager::GetStatTable(const std::string& statName) {
    StatTable& table = m_statValues[statName];
    for (const std::string& session : m_sessionCache)
        if (!Entry(table, session) && Tracks(session, statName)) table.emplace_back(session, 0.0);
    return table;
}

// An entry that holds 0 returns 0; the fallback is for a stat or session with no entry. The lookup
// takes the string_view directly through TextHash, so no string is built.
double VuStatManager::GetStat(std::string_view sessionName, std::string_view statName, double fallback) const {
    const auto it = m_statValues.find(statName);
    if (it == m_statValues.end()) return fallback;
    for (const auto& [name, value] : it->second)
        if (name == sessionName) return value;
    return fallback;
}

void VuStatManager::WriteEntry(const std::string& statName, const std::string& session, double value, double delta) {
    // Re-find the entry: callbacks of an earlier session may have reshaped the table.
    if (double* entry = Entry(GetStatTable(statName), session)) {
        *entry = value;
        // The value is stored before the goals run, so a callback that calls GetStat sees the new
        // amount. The event follows the goals and carries just the stat's name. If a goal writes
        // the stat again, the event of that inner write goes out before this one.
        CheckGoals(statName, session, value, delta);
        static const std::string kChanged(STAT_CHANGED_EVENT);   // made once: the name is too long to be kept inline
        VuEvents::DispatchEvent(kChanged, statName);
    }
}

// Hands out the working space for the current depth and adds one if this depth is new. An outer
// write holds m_scratch[0]; if a goal writes again inside it, that write gets m_scratch[1] and the
// outer session list stays intact. Leases must end in the reverse order of their taking, which
// keeping them as local variables ensures.
VuStatManager::ScratchLease::ScratchLease(VuStatManager& owner) : m_owner(owner) {
    if (owner.m_scratch.size() <= owner.m_scratchDepth) owner.m_scratch.emplace_back();
    m_scratch = &owner.m_scratch[owner.m_scratchDepth++];
}

void VuStatManager::TakeSessions(const StatTable& table, std::vector<std::string>& out) {
    // Assigned in place, so the kept texts reuse their storage.
    out.resize(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) out[i] = table[i].first;
}

// Adds the delta in each tracking session by its own value: with "lifetime" at 10 and "game" at 3,
// a delta of 2 gives 12 and 5. A delta of 0 returns before the stat is created, so it fires no
// goal and sends no event.
void VuStatManager::IncrementStat(const std::string& statName, double statDelta) {
    if (statDelta == 0) return;
    StatTable& table = GetStatTable(statName);
    const ScratchLease scratch(*this);
    std::vector<std::string>& snapshot = scratch->sessions;
    TakeSessions(table, snapshot);
    for (const std::string& session : snapshot) {
        // An entry can exist for a stat the whitelist leaves out, since BeginSession adds one for
        // every known stat, so the list is asked again here.
        if (!Tracks(session, statName)) continue;
        // Read just before the write and not with the snapshot, so that changes by callbacks of an
        // earlier session count. If "game" stands at 3 and a goal of "lifetime" adds 1 to it, the
        // outer delta of 2 gives 6, not 5. A session ended by such a callback has no entry left
        // and is passed over.
        const double* current = Entry(GetStatTable(statName), session);
        if (!current) continue;
        const double next = *current + statDelta;
        WriteEntry(statName, session, next, statDelta);
    }
}

// Each round reads the current value again, so a session listed twice is raised twice. A name that
// is not an open session, or one whose whitelist leaves the stat out, changes no value, because
// SetStatValue walks the stat's own table.
void VuStatManager::IncrementStatForSessions(const std::string& statName, double statDelta,
                                             const std::vector<std::string>& sessions) {
    if (statDelta == 0) return;
    for (const std::string& session : sessions)
        SetStatValue(std::optional<std::string>(session), statName, GetStat(session, statName, 0) + statDelta);
}

void VuStatManager::SetStatValue(const std::string& statName, double value) { SetStatValue(std::nullopt, statName, value); }

// Without a session name the value goes to every tracking session. Setting the value already held
// is still a full write: goals are checked with a delta of 0 and the event is sent.
void VuStatManager::SetStatValue(const std::optional<std::string>& sessionName, const std::string& statName, double value) {
    StatTable& table = GetStatTable(statName);
    const ScratchLease scratch(*this);
    std::vector<std::string>& snapshot = scratch->sessions;
    TakeSessions(table, snapshot);
    for (const std::string& session : snapshot) {
        if (!Tracks(session, statName) || (sessionName && *sessionName != session)) continue;
        const double* current = Entry(GetStatTable(statName), session);
        if (!current) continue;
        WriteEntry(statName, session, value, value - *current);
    }
}

// The new value is the left operand. With GreaterThanEqual and 8, a session at 5 is set to 8 with
// a delta of 3, as 8 >= 5, while one at 12 keeps its value, so the stat holds a running maximum. A
// session that has no entry yet is first given 0 and compared with that.
void VuStatManager::SetStatIf(MathOperator op, const std::string& statName, double value) {
    const auto* comparator = VuMathTools::GetMathOperator(op);
    if (!comparator) {
        VuLogger::LogError("[VuStatManager] SetStatIf: unknown operator " + std::to_string(static_cast<std::int32_t>(op)) +
                           " for the stat \"" + statName + "\"; nothing was set");
        return;
    }
    StatTable& table = GetStatTable(statName);
    const ScratchLease scratch(*this);
    std::vector<std::string>& snapshot = scratch->sessions;
    TakeSessions(table, snapshot);
    for (const std::string& session : snapshot) {
        if (!Tracks(session, statName)) continue;
        const double* current = Entry(GetStatTable(statName), session);
        if (!current || !(*comparator)(value, *current)) continue;
        WriteEntry(statName, session, value, value - *current);
    }
}

// ---- goals ----

std::int32_t VuStatManager::RegisterGoal(const std::string& sessionName, const std::string& statName, double value,
                                         StatAction action, const void* owner, std::int32_t tier, MathOperator op,
                                         bool removeOnFire) {
    // The current value is not looked at, so a threshold that is already met fires at the next
    // write, not now. Neither the stat nor the session has to exist yet.
    VuStatGoal goal;
    goal.action = std::move(action);
    goal.value = value;
    goal.tier = tier;
    goal.comparator = VuMathTools::GetMathOperator(op);
    if (!goal.comparator)
        VuLogger::LogError("[VuStatManager] RegisterGoal: unknown operator " + std::to_string(static_cast<std::int32_t>(op)) +
                           " for the stat \"" + statName + "\"; the goal never fires");
    goal.owner = owner;
    // The counter only goes up, and ClearContents and Load leave it alone, so an old uid does not
    // come to mean a newer goal.
    goal.uid = m_goalUID++;
    goal.removeOnFire = removeOnFire;
    m_statGoals[statName][sessionName].push_back(std::move(goal));
    return m_goalUID - 1;
}

// Tests the value just written, not the one stored by now, as a nested write checks goals for
// itself. A goal fires on each write that meets it: with GreaterThanEqual and 10, the writes 9, 10
// and 11 fire it at 10 and 11, or at 10 alone with removeOnFire. A goal that a callback adds to
// this list is reached in the same walk.
void VuStatManager::CheckGoals(const std::string& statName, const std::string& session, double value, double delta) {
    // Goals may register or remove goals while firing: re-find the list and re-read its size.
    auto find = [&]() -> std::vector<VuStatGoal>* {
        const auto stat = m_statGoals.find(statName);
        if (stat == m_statGoals.end()) return nullptr;
        const auto list = stat->second.find(session);
        return list == stat->second.end() ? nullptr : &list->second;
    };
    for (std::size_t i = 0;; ++i) {
        std::vector<VuStatGoal>* goals = find();
        if (!goals || i >= goals->size()) return;
        VuStatGoal& goal = (*goals)[i];
        if (!goal.comparator || !(*goal.comparator)(value, goal.value)) continue;
        // The action is copied and the event filled before anything is erased or called. The
        // callback may remove its own goal or make the list reallocate, which would destroy the
        // function while it runs, and the reference goal is dead after the erase below.
        const StatAction action = goal.action;
        const VuStatEvent event{session, statName, value, delta, goal.uid, goal.tier};
        // Taken out before its action runs, so a write to the same stat from inside the action
        // cannot fire it again. The next goal moves into slot i, hence the step back; at i = 0 the
        // unsigned index wraps round and the loop's ++i brings it back to 0.
        if (goal.removeOnFire) {
            goals->erase(goals->begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
        if (action) action(event);
    }
}

// Both the owner and the uid must match, so a uid alone does not remove another owner's goal.
bool VuStatManager::RemoveGoal(const void* owner, std::int32_t uid) {
    bool removed = false;
    for (auto& [stat, lists] : m_statGoals)
        for (auto& [session, goals] : lists)
            removed |= std::erase_if(goals, [&](const VuStatGoal& g) { return g.owner == owner && g.uid == uid; }) > 0;
    return removed;
}

// An owner whose actions refer to it has to call this before it goes away, as the goals hold a
// bare pointer and do not track its lifetime. Goals registered with a null owner count as one
// group and go together.
bool VuStatManager::RemoveGoals(const void* owner) {
    bool removed = false;
    for (auto& [stat, lists] : m_statGoals)
        for (auto& [session, goals] : lists)
            removed |= std::erase_if(goals, [&](const VuStatGoal& g) { return g.owner == owner; }) > 0;
    return removed;
}

// The event handlers stay registered too. With no sessions left, an increment writes nothing until
// one is begun.
void VuStatManager::ClearContents() {
    m_statGoals.clear();
    m_statValues.clear();
    m_sessionCache.clear();
    m_nonPersistentSessions.clear();
}

// ---- saving and events ----

void VuStatManager::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    // A stat whose values all belong to non-persistent sessions is left out entirely, since its
    // row is made only when a value is copied.
    std::map<std::string, std::map<std::string, double>> values;
    for (const auto& [stat, table] : m_statValues)
        for (const auto& [session, value] : table)
            if (!m_nonPersistentSessions.contains(session)) values[stat][session] = value;
    std::vector<std::string> sessions;
    for (const auto& session : m_sessionCache)
        if (!m_nonPersistentSessions.contains(session)) sessions.push_back(session);
    std::map<std::string, std::vector<std::string>> whitelists;
    for (const auto& [key, list] : m_sessionStatWhitelists) {
        // The whitelists are keyed by the hash of the session's name, from which the text cannot
        // be recovered, so it comes from m_whitelistNames. The two maps must be changed together.
        auto& names = whitelists[m_whitelistNames[key]];
        for (const auto& stat : list) names.push_back(stat.AsString());
    }
    context.SaveObject(STAT_VALUES, values);
    context.SaveObject(SESSION_CACHE, sessions);
    context.SaveObject(SESSION_STAT_WHITELIST, whitelists);
}

// Replaces values, sessions and whitelists instead of merging them. Goals are kept, so callbacks
// registered before the load go on working, and the loaded values fire none of them.
void VuStatManager::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    using Values = std::map<std::string, std::map<std::string, double>>;
    const auto values = context.LoadObject<Values>(STAT_VALUES, {});
    m_statValues.clear();
    for (const auto& [stat, sessions] : values) {
        StatTable& table = m_statValues[stat];
        for (const auto& [session, value] : sessions) table.emplace_back(session, value);
    }
    m_sessionCache = context.LoadObject<std::vector<std::string>>(SESSION_CACHE, {});
    const auto whitelists = context.LoadObject<std::map<std::string, std::vector<std::string>>>(SESSION_STAT_WHITELIST, {});
    m_sessionStatWhitelists.clear();
    m_whitelistNames.clear();
    for (const auto& [session, names] : whitelists) {
        const std::uint32_t key = HashedString(session).AsUInt();
        m_sessionStatWhitelists[key] = std::vector<HashedString>(names.begin(), names.end());
        m_whitelistNames[key] = session;
    }

    // Must follow the reading of values and sessions. "lifetime" is begun only when the save
    // lacked it, because BeginSession would zero its totals; "game" is always begun for just that
    // effect. A save with 40 in "lifetime" and 7 in "game" ends up with 40 and 0.
    if (!DoesSessionExist(SESSION_LIFETIME)) BeginSession(SESSION_LIFETIME, true);
    BeginSession(SESSION_GAME, true);

    // The old registrations go first, so that loading again does not stack a second pair of
    // handlers and count each increment twice.
    VuEvents::RemoveListener(*this);
    VuEvents::RegisterEventListener(INCREMENT_STAT, *this,
                                    Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) { OnIncrementStat(info); }));
    VuEvents::RegisterEventListener(SET_STAT_IF, *this,
                                    Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) { OnSetStatIf(info); }));
}

// The event's stat name: a text parameter is copied into `kept` (whose storage is reused);
// another kind is converted as GetParameter does. Copied, as the write may run listeners
// that add to the event's shared parameter list.
const std::string& VuStatManager::EventStatName(const Hexling::Core::EventParamsInfo& info, int index, std::string& kept) {
    const Hexling::Core::EventParam* parameter = info.Get(index);
    if (const std::string* text = parameter ? parameter->As<std::string>() : nullptr) kept.assign(*text);
    else kept = info.GetParameter<std::string>(index, std::string());
    return kept;
}

// Parameter 0 is the name and 1 the amount, which falls back to 0 and then changes nothing. The
// lease has to last until IncrementStat returns, as stat refers to text inside it.
void VuStatManager::OnIncrementStat(const Hexling::Core::EventParamsInfo& info) {
    const ScratchLease scratch(*this);
    const std::string& stat = EventStatName(info, 0, scratch->statName);
    if (stat.empty()) return;
    IncrementStat(stat, info.GetParameter<double>(1, 0.0));
}

// Here the operator comes first, then the name, then the value.
void VuStatManager::OnSetStatIf(const Hexling::Core::EventParamsInfo& info) {
    const ScratchLease scratch(*this);
    const std::string& stat = EventStatName(info, 1, scratch->statName);
    if (stat.empty()) return;
    const auto op = info.GetParameter<MathOperator>(0, MathOperator::GreaterThanEqual);
    SetStatIf(op, stat, info.GetParameter<double>(2, 0.0));
}

}  // namespace Pemble::Core
