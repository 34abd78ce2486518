/*
 * Subscribes four handlers to VuLogger's sink lists; the three that receive entries file each one
 * in two bounded lists, then echo its text to the engine log. One shared State holds the lists,
 * the retention bound and the subscription ids. GetLogList and GetCategories make sure the
 * handlers were installed once, then lock and copy out.
 */
#include "core/base/VuUnityLogger.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/platform/Log.h"

namespace Hexling::Unity {

using Core::LogEntry;
using Core::LogType;
using Core::VuLogger;

namespace {

// A kept list of entries, oldest first. Once it holds its bound, a new entry is copied
// over the oldest one, so a full list reuses that slot's storage instead of making a new
// entry; a bound of 0 keeps everything.
class EntryRing {
public:
    // With a bound of 3, pushing d onto slots a b c gives d b c with m_head 1, which Copy returns
    // as b c d.
    void Push(const LogEntry& entry, std::size_t max) {
        if (max == 0 || m_slots.size() < max) {
            // Once the bound is raised, a wrapped list can grow again; appending without
            // straightening would put the new entry between older ones.
            Straighten();
            m_slots.push_back(entry);
            return;
        }
        Bound(max);
        m_slots[m_head] = entry;
        m_head = (m_head + 1) % m_slots.size();
    }
    void Bound(std::size_t max) {
        if (max == 0 || m_slots.size() <= max) return;
        // Erasing from the front drops the oldest entries only when they sit there: 5 entries
        // bounded to 3 lose the first 2.
        Straighten();
        m_slots.erase(m_slots.begin(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_slots.size() - max));
    }
    void Clear() {
        m_slots.clear();
        m_head = 0;
    }
    std::vector<LogEntry> Copy() const {
        std::vector<LogEntry> out;
        out.reserve(m_slots.size());
        out.insert(out.end(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_head), m_slots.end());
        out.insert(out.end(), m_slots.begin(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_head));
        return out;
    }

private:
    void Straighten() {
        if (m_head == 0) return;
        std::rotate(m_slots.begin(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_head), m_slots.end());
        m_head = 0;
    }

    std::vector<LogEntry> m_slots;
    std::size_t m_head = 0;   // the oldest entry once the list has wrapped
};

struct State {
    std::mutex mutex;
    std::vector<std::string> categories;
    EntryRing orderedLogs;
    std::map<std::string, EntryRing, std::less<>> logs;
    std::size_t maxRetained = VuUnityLogger::kDefaultMaxRetainedEntries;
    Core::VuLogSinkList<LogEntry>::Id info = 0, warning = 0, error = 0;
    Core::VuLogSinkList<std::exception>::Id exception = 0;
    bool installed = false;
};

State& S() {
    static State state;
    return state;
}

// Caller holds the mutex.
EntryRing& ListLocked(State& s, std::string_view category) {
    auto it = s.logs.find(category);
    if (it == s.logs.end()) {
        // Clear names "Uncategorized" without creating its list, so a missing list does not prove
        // the name is new; unchecked, it would be listed twice.
        if (std::find(s.categories.begin(), s.categories.end(), category) == s.categories.end())
            s.categories.emplace_back(category);
        it = s.logs.emplace(std::string(category), EntryRing{}).first;
    }
    return it->second;
}

// Both copies are made under one lock, so no reader gets in between them. The lock is released on
// return, before the handlers write to the engine log.
void Retain(const LogEntry& entry) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ListLocked(s, entry.category).Push(entry, s.maxRetained);
    s.orderedLogs.Push(entry, s.maxRetained);
}

// An absent message becomes empty text. The view borrows from the entry and must not outlive it.
std::string_view MessageOf(const LogEntry& entry) {
    return entry.message ? std::string_view(*entry.message) : std::string_view();
}

void OnInfo(const LogEntry& entry) {
    Retain(entry);
    Engine::Log::Info(MessageOf(entry));
}
void OnWarning(const LogEntry& entry) {
    Retain(entry);
    Engine::Log::Warning(MessageOf(entry));
}
void OnError(const LogEntry& entry) {
    Retain(entry);
    Engine::Log::Error(MessageOf(entry));
}
void OnException(const std::exception& failure) { Engine::Log::Exception(failure); }

// The static initialiser runs once, so an Uninstall after the first use is not undone by the next
// query.
void EnsureInstalledOnFirstUse() {
    static const bool once = [] {
        if (!VuUnityLogger::IsInstalled()) VuUnityLogger::Install();
        return true;
    }();
    (void)once;
}

}  // namespace

void VuUnityLogger::Install() {
    // Drops the earlier subscriptions first; otherwise a second call would store every entry
    // twice.
    Uninstall();
    State& s = S();
    s.info = VuLogger::onLog().Add(OnInfo);
    s.warning = VuLogger::onLogWarning().Add(OnWarning);
    s.error = VuLogger::onLogError().Add(OnError);
    s.exception = VuLogger::onLogException().Add(OnException);
    s.installed = true;
}

void VuUnityLogger::Uninstall() {
    State& s = S();
    if (!s.installed) return;
    VuLogger::onLog().Remove(s.info);
    VuLogger::onLogWarning().Remove(s.warning);
    VuLogger::onLogError().Remove(s.error);
    VuLogger::onLogException().Remove(s.exception);
    s.installed = false;
}

bool VuUnityLogger::IsInstalled() { return S().installed; }

std::vector<LogEntry> VuUnityLogger::GetLogList(std::string_view category) {
    EnsureInstalledOnFirstUse();
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (category == All) return s.orderedLogs.Copy();
    return ListLocked(s, category).Copy();
}

std::vector<std::string> VuUnityLogger::GetCategories() {
    EnsureInstalledOnFirstUse();
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.categories;
}

void VuUnityLogger::Clear() {
    EnsureInstalledOnFirstUse();
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.logs.clear();
    s.orderedLogs.Clear();
    s.categories = {std::string(All), std::string(Uncategorized)};
}

void VuUnityLogger::RemoveLogsFromCategory(std::string_view category) {
    EnsureInstalledOnFirstUse();
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Looks up without ListLocked, so an unknown name is not registered; an emptied category keeps
    // its name.
    if (auto it = s.logs.find(category); it != s.logs.end()) it->second.Clear();
}

void VuUnityLogger::SetMaxRetainedEntries(std::size_t count) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.maxRetained = count;
    // Trims at once instead of waiting for the next push; a count of 0 drops nothing.
    s.orderedLogs.Bound(count);
    for (auto& [name, list] : s.logs) list.Bound(count);
}

std::size_t VuUnityLogger::maxRetainedEntries() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.maxRetained;
}

}  // namespace Hexling::Unity
