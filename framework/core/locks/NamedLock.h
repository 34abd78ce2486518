#pragma once
// NamedLock: a key for a MultiLock that carries the name of the reason it stands for.
//
// Keys are told apart by identity, not by name: two NamedLocks made with the same name are
// two keys. Copies of one NamedLock share its identity (they are handles to the same key),
// so an owner may copy its lock into closures and still release what it locked.
// Immutable after creation; safe to read from any thread.

#include <memory>
#include <string>

namespace Hexling::Core {

class NamedLock {
public:
    explicit NamedLock(std::string name) : m_key(std::make_shared<const std::string>(std::move(name))) {}

    const std::string& name() const noexcept { return *m_key; }   // the reason's name
    std::string ToString() const { return "[Lock:" + *m_key + "]"; }  // the text shown in lock messages
    const void* identity() const noexcept { return m_key.get(); }  // what MultiLock compares

    friend bool operator==(const NamedLock& a, const NamedLock& b) noexcept { return a.m_key == b.m_key; }

private:
    std::shared_ptr<const std::string> m_key;
};

}  // namespace Hexling::Core
