#pragma once

// VuStatManager: named numeric statistics kept per session. A session is a named bucket of
// values: "lifetime" (saved), "game" (reset to 0 at every save load) and shorter spans other
// systems open and end (a battle, a quest, a condition watching a stat). Stats change through
// the operations below or the events "INCREMENT_STAT" and "SET_STAT_IF" (handled from the first
// save load on; other code raises a stat with RaiseStat, beside this file); every write
// announces "STAT_CHANGED_EVENT" once per session written. Goals are callbacks on a stat in a
// session with a threshold; they fire on writes that meet it.
// A plain singleton and savable system; main thread, no locks. Goal callbacks and event
// listeners run inside the write and may write stats again (walks use snapshots).
// Trap: create it through VuStatManager::GetOrConstruct(), which also registers it for saving.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/HashedString.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuSingletonBase.h"
#include "core/math/VuMathTools.h"
#include "persistence/save/ISavableSystem.h"

namespace Pemble::Core {

struct VuStatEvent {
    std::string session;   // the session whose value changed
    std::string stat;      // the stat
    double value = 0.0;    // the new value in that session
    double delta = 0.0;    // new value minus old value
    std::int32_t goalUID = 0;
    std::int32_t tier = 0;
};

using StatAction = std::function<void(const VuStatEvent&)>;

struct VuStatGoal {
    StatAction action;
    double value = 0.0;                 // the threshold
    std::int32_t tier = 0;              // handed back in the event
    const Hexling::Core::Math::ValueComparator<double>* comparator = nullptr;  // null: never fires
    const void* owner = nullptr;        // compared by identity
    std::int32_t uid = 0;
    bool removeOnFire = false;
};

class VuStatManager : public Hexling::Core::VuSingletonBase<VuStatManager>,
                      public Hexling::Core::Serialization::ISavableSystem,
                      public Hexling::Core::IEventListener {
public:
    static constexpr const char* INCREMENT_STAT = "INCREMENT_STAT";
    static constexpr const char* SET_STAT_IF = "SET_STAT_IF";
    static constexpr const char* STAT_CHANGED_EVENT = "STAT_CHANGED_EVENT";
    static constexpr const char* SESSION_LIFETIME = "lifetime";
    static constexpr const char* SESSION_GAME = "game";
    static constexpr const char* STAT_VALUES = "statManagerValues";
    static constexpr const char* SESSION_CACHE = "sessionCache";
    static constexpr const char* SESSION_STAT_WHITELIST = "sessionStatWhitelist";

    VuStatManager() = default;
    ~VuStatManager() override;

    // The instance; a new one registers with the save system and catches up with its last load.
    static std::shared_ptr<VuStatManager> GetOrConstruct();
    void Dispose() override;  // leaves the event bus and drops the instance

    const std::vector<std::string>& sessions() const { return m_sessionCache; }
    bool DoesSessionExist(std::string_view sessionName) const;
    void BeginSession(const std::string& sessionName, bool persistent);  // (re)sets every known stat to 0 there
    void EndSession(const std::string& sessionName);
    void SetSessionStatWhitelist(const std::string& sessionName, const std::optional<std::vector<std::string>>& statNames);
    const std::vector<Hexling::Core::HashedString>* GetSessionStatWhitelist(std::string_view sessionName) const;

    double GetStat(std::string_view sessionName, std::string_view statName, double fallback) const;  // creates nothing
    void IncrementStat(const std::string& statName, double statDelta);  // every session tracking the stat
    void IncrementStatForSessions(const std::string& statName, double statDelta, const std::vector<std::string>& sessions);
    void SetStatValue(const std::string& statName, double value);       // every tracking session
    void SetStatValue(const std::optional<std::string>& sessionName, const std::string& statName, double value);
    // Sets where `value` (left) compared with the current value meets the operator.
    void SetStatIf(Hexling::Core::Math::MathOperator op, const std::string& statName, double value);

    std::int32_t RegisterGoal(const std::string& sessionName, const std::string& statName, double value, StatAction action,
                              const void* owner, std::int32_t tier, Hexling::Core::Math::MathOperator op,
                              bool removeOnFire);
    bool RemoveGoal(const void* owner, std::int32_t uid);
    bool RemoveGoals(const void* owner);
    void ClearContents();  // goals, values, sessions, non-persistent set (whitelists stay)

    void Save(Hexling::Core::Serialization::VuSavingContext& context) override;
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override;

private:
    // One stat's values, per session, in the order the entries were added.
    using StatTable = std::vector<std::pair<std::string, double>>;
    using GoalLists = std::unordered_map<std::string, std::vector<VuStatGoal>>;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    // Working space of one write: the sessions it walks (a snapshot, as callbacks may reshape
    // the table) and the stat name an event carried. Writes nest through goals and listeners,
    // so there is one per depth, kept for the next write at that depth.
    struct Scratch {
        std::vector<std::string> sessions;
        std::string statName;
    };
    class ScratchLease {
    public:
        explicit ScratchLease(VuStatManager& owner);
        ~ScratchLease() { --m_owner.m_scratchDepth; }
        ScratchLease(const ScratchLease&) = delete;
        ScratchLease& operator=(const ScratchLease&) = delete;
        Scratch& operator*() const { return *m_scratch; }
        Scratch* operator->() const { return m_scratch; }

    private:
        VuStatManager& m_owner;
        Scratch* m_scratch;
    };
    static void TakeSessions(const StatTable& table, std::vector<std::string>& out);
    static const std::string& EventStatName(const Hexling::Core::EventParamsInfo& info, int index, std::string& kept);

    bool Tracks(const std::string& sessionName, const std::string& statName) const;
    StatTable& GetStatTable(const std::string& statName);
    static double* Entry(StatTable& table, std::string_view session);
    void WriteEntry(const std::string& statName, const std::string& session, double value, double delta);
    void CheckGoals(const std::string& statName, const std::string& session, double value, double delta);
    void OnIncrementStat(const Hexling::Core::EventParamsInfo& info);
    void OnSetStatIf(const Hexling::Core::EventParamsInfo& info);

    std::unordered_map<std::string, StatTable, TextHash, std::equal_to<>> m_statValues;
    std::unordered_map<std::string, GoalLists> m_statGoals;
    std::unordered_map<std::uint32_t, std::vector<Hexling::Core::HashedString>> m_sessionStatWhitelists;
    std::unordered_map<std::uint32_t, std::string> m_whitelistNames;  // session text per whitelist key
    std::vector<std::string> m_sessionCache;
    std::set<std::string, std::less<>> m_nonPersistentSessions;
    std::int32_t m_goalUID = 0;
    std::deque<Scratch> m_scratch;   // a deque: a deeper write adding one keeps the outer ones in place
    std::size_t m_scratchDepth = 0;
};

}  // namespace Pemble::Core
