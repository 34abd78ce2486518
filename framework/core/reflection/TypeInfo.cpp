#include "core/reflection/TypeInfo.h"

#include "core/reflection/TypeRegistry.h"

namespace Hexling::Core {

TypeInfo::TypeInfo(std::string fullName, std::string assembly, std::type_index type, bool isAbstract)
    : m_fullName(std::move(fullName)), m_assembly(std::move(assembly)), m_type(type), m_isAbstract(isAbstract) {}

std::string_view TypeInfo::shortName() const {
    const std::string_view name(m_fullName);
    const auto dot = name.find_last_of(".+");
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

const ImportPermissionsAttribute* TypeInfo::FirstImportPermissions() const {
    if (!m_permissions.empty()) return &m_permissions.front();
    for (const BaseLink& base : m_bases) {
        if (const TypeInfo* info = TypeRegistry::Instance().Find(base.type))
            if (const auto* inherited = info->FirstImportPermissions()) return inherited;
    }
    return nullptr;
}

bool TypeInfo::IsA(std::type_index type) const {
    if (type == m_type) return true;
    for (const BaseLink& base : m_bases) {
        if (base.type == type) return true;
        if (const TypeInfo* info = TypeRegistry::Instance().Find(base.type))
            if (info->IsA(type)) return true;
    }
    return false;
}

void* TypeInfo::CastTo(void* object, std::type_index target) const {
    if (!object) return nullptr;
    if (target == m_type) return object;
    for (const BaseLink& base : m_bases) {
        void* asBase = base.cast(object);
        if (base.type == target) return asBase;
        if (const TypeInfo* info = TypeRegistry::Instance().Find(base.type))
            if (void* found = info->CastTo(asBase, target)) return found;
    }
    return nullptr;
}

std::shared_ptr<void> TypeInfo::CreateInstance() const {
    if (!m_factory) return nullptr;
    return std::shared_ptr<void>(m_factory(), m_deleter);
}

const TypeInfo::NamedMethod* TypeInfo::FindMethod(std::string_view name, std::type_index signature, bool isStatic) const {
    for (const NamedMethod& method : m_methods)
        if (method.isStatic == isStatic && method.name == name && method.signature == signature) return &method;
    return nullptr;
}

} // namespace Hexling::Core
