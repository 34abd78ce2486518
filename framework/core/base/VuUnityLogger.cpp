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

struct State {
    std::mutex mutex;
    std::vector<std::string> categories;
    std::deque<LogEntry> orderedLogs;
    std::map<std::string, std::deque<LogEntry>, std::less<>> logs;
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
std::deque<LogEntry>& ListLocked(State& s, std::string_view category) {
    auto it = s.logs.find(category);
    if (it == s.logs.end()) {
        if (std::find(s.categories.begin(), s.categories.end(), category) == s.categories.end())
            s.categories.emplace_back(category);
        it = s.logs.emplace(std::string(category), std::deque<LogEntry>{}).first;
    }
    return it->second;
}

void Bound(std::deque<LogEntry>& list, std::size_t max) {
    while (max > 0 && list.size() > max) list.pop_front();
}

void Retain(const LogEntry& entry) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto& list = ListLocked(s, entry.category);
    list.push_back(entry);
    Bound(list, s.maxRetained);
    s.orderedLogs.push_back(entry);
    Bound(s.orderedLogs, s.maxRetained);
}

void OnInfo(const LogEntry& entry) {
    Retain(entry);
    Engine::Log::Info(entry.message.value_or(std::string()));
}
void OnWarning(const LogEntry& entry) {
    Retain(entry);
    Engine::Log::Warning(entry.message.value_or(std::string()));
}
void OnError(const LogEntry& entry) {
    Retain(entry);
    Engine::Log::Error(entry.message.value_or(std::string()));
}
void OnException(const std::exception& failure) { Engine::Log::Exception(failure); }

void EnsureInstalledOnFirstUse() {
    static const bool once = [] {
        if (!VuUnityLogger::IsInstalled()) VuUnityLogger::Install();
        return true;
    }();
    (void)once;
}

}  // namespace

void VuUnityLogger::Install() {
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
    if (category == All) return {s.orderedLogs.begin(), s.orderedLogs.end()};
    const auto& list = ListLocked(s, category);
    return {list.begin(), list.end()};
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
    s.orderedLogs.clear();
    s.categories = {std::string(All), std::string(Uncategorized)};
}

void VuUnityLogger::RemoveLogsFromCategory(std::string_view category) {
    EnsureInstalledOnFirstUse();
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (auto it = s.logs.find(category); it != s.logs.end()) it->second.clear();
}

void VuUnityLogger::SetMaxRetainedEntries(std::size_t count) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.maxRetained = count;
    Bound(s.orderedLogs, count);
    for (auto& [name, list] : s.logs) Bound(list, count);
}

std::size_t VuUnityLogger::maxRetainedEntries() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.maxRetained;
}

}  // namespace Hexling::Unity
