#include "core/reflection/TypeRegistry.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/Component.h"

namespace Hexling::Core {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

TypeRegistry& TypeRegistry::Instance() {
    // Never destroyed: static registrars of other object files may still look types up at exit.
    static TypeRegistry* const instance = [] {
        auto* registry = new TypeRegistry();
        // The engine's base classes, so "is a scene component" can be asked of any registered class.
        registry->Register<Engine::Object>("Engine.Object", NoFactory{});
        registry->Register<Engine::Component>("Engine.Component", Bases<Engine::Object>{}, NoFactory{});
        registry->Register<Engine::Behaviour>("Engine.Behaviour", Bases<Engine::Component>{}, NoFactory{});
        return registry;
    }();
    return *instance;
}

TypeInfo& TypeRegistry::Add(std::string fullName, std::string assembly, std::type_index type, bool isAbstract, bool& added) {
    if (auto it = m_byType.find(type); it != m_byType.end()) {
        added = false;
        return const_cast<TypeInfo&>(*it->second);
    }
    TypeInfo& info = m_types.emplace_back(std::move(fullName), std::move(assembly), type, isAbstract);
    m_order.push_back(&info);
    m_byType.emplace(type, &info);
    added = true;
    return info;
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName, bool ignoreCase) const {
    std::lock_guard lock(m_mutex);
    for (const TypeInfo* info : m_order)
        if (info->fullName() == fullName) return info;
    if (ignoreCase)
        for (const TypeInfo* info : m_order)
            if (EqualsIgnoreCase(info->fullName(), fullName)) return info;
    return nullptr;
}

const TypeInfo* TypeRegistry::FindByShortName(std::string_view shortName) const {
    std::lock_guard lock(m_mutex);
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
        if ((*it)->shortName() == shortName) return *it;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    std::lock_guard lock(m_mutex);
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::AllTypes() const {
    std::lock_guard lock(m_mutex);
    return m_order;
}

std::vector<const TypeInfo*> TypeRegistry::TypesDerivedFrom(std::type_index base) const {
    std::lock_guard lock(m_mutex);
    std::vector<const TypeInfo*> result;
    for (const TypeInfo* info : m_order)
        if (info->IsA(base)) result.push_back(info);
    return result;
}

std::size_t TypeRegistry::size() const {
    std::lock_guard lock(m_mutex);
    return m_order.size();
}

} // namespace Hexling::Core
