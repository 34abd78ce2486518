#pragma once
// MultiLock: a logical lock that counts as locked while at least one key is held.
//
// Each owner of a reason holds its own key (usually a NamedLock kept for its whole life,
// or a text), adds it when the reason begins and removes it when it ends. The lock never
// blocks a thread; callers ask IsLocked() and act on the answer. There is no notification
// when it becomes locked or free. Every operation that changes or lists the keys runs under
// the instance's own re-entrant mutex, so one MultiLock may be shared between threads;
// IsLocked reads the count of held keys, kept in step under that mutex, without taking it
// (a battle asks every turn), and sees every change completed before it.
// Trap: a key is counted once; locking a key twice and unlocking it once frees it.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/locks/NamedLock.h"

namespace Hexling::Core {

class MultiLock {
public:
    MultiLock() = default;
    MultiLock(const MultiLock&) = delete;
    MultiLock& operator=(const MultiLock&) = delete;

    bool IsLocked() const { return m_held.load(std::memory_order_acquire) != 0; }  // true while any key is held
    bool Lock(const NamedLock& key);              // true when the key was not held yet
    bool Lock(std::string_view key);              // a text key: equal texts are the same key
    bool Unlock(const NamedLock& key);            // true when this removal left the lock free
    bool Unlock(std::string_view key);            // logs an error when the key is not held
    std::vector<std::string> GetLockNames() const;  // the text of every held key, in locking order

private:
    struct Key {
        const void* identity = nullptr;  // NamedLock identity; null for text keys
        std::string text;                // the key's text form
        bool Matches(const Key& other) const {
            return identity ? identity == other.identity : (!other.identity && text == other.text);
        }
    };
    bool LockKey(Key key);
    bool UnlockKey(const Key& key);

    mutable std::recursive_mutex m_mutex;
    std::vector<Key> m_locks;  // few keys at a time: a linear scan beats hashing
    std::atomic<std::size_t> m_held{0};  // m_locks.size(), written under the mutex
};

}  // namespace Hexling::Core
