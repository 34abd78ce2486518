/*
 * Turns named and text keys into one Key form, so a single mutex-guarded list serves both, and
 * republishes the list's size after each change for the lock-free IsLocked.
 */
#include "core/locks/MultiLock.h"

#include <algorithm>

#include "core/base/VuLogger.h"

namespace Hexling::Core {

bool MultiLock::Lock(const NamedLock& key) { return LockKey(Key{key.identity(), key.ToString()}); }
// The null identity keeps text keys apart from named ones: the text "[Lock:A]" never matches a
// NamedLock called A.
bool MultiLock::Lock(std::string_view key) { return LockKey(Key{nullptr, std::string(key)}); }
bool MultiLock::Unlock(const NamedLock& key) { return UnlockKey(Key{key.identity(), key.ToString()}); }
bool MultiLock::Unlock(std::string_view key) { return UnlockKey(Key{nullptr, std::string(key)}); }

bool MultiLock::LockKey(Key key) {
    std::lock_guard guard(m_mutex);
    if (std::any_of(m_locks.begin(), m_locks.end(), [&](const Key& k) { return k.Matches(key); })) return false;
    m_locks.push_back(std::move(key));
    m_held.store(m_locks.size(), std::memory_order_release);
    return true;
}

bool MultiLock::UnlockKey(const Key& key) {
    std::lock_guard guard(m_mutex);
    auto it = std::find_if(m_locks.begin(), m_locks.end(), [&](const Key& k) { return k.Matches(key); });
    if (it == m_locks.end()) {
        VuLogger::LogError("Unable to remove lock `" + key.text + "` since it's not in the lock list");
        return false;
    }
    m_locks.erase(it);
    m_held.store(m_locks.size(), std::memory_order_release);
    // False means either that other keys remain or, above, that the key was not held. With A and B
    // held, unlocking A gives false, then B gives true.
    return m_locks.empty();
}

std::vector<std::string> MultiLock::GetLockNames() const {
    std::lock_guard guard(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_locks.size());
    for (const auto& k : m_locks) names.push_back(k.text);
    return names;
}

}  // namespace Hexling::Core
