#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/reflection/ImportPermissionsAttribute.h"
#include "core/reflection/ObsoleteInSdkVersionAttribute.h"

namespace Hexling::Core {

// The run-time description of one registered class: its full name as the
// system writes it ("Hexling.Unity.VuUnityJsonSerializer"), its registered
// bases, whether it can be created, its import permissions, named methods
// that can be bound to callbacks, and optionally a JSON reader.
//
// Owned by the TypeRegistry for the life of the process; hold it by
// reference or pointer freely. Objects made by CreateInstance are owned by
// the returned pointer; CastTo adjusts a pointer to the concrete object into
// a pointer to one of its registered ancestors.
class TypeInfo {
public:
    using Factory = void* (*)();
    using Deleter = void (*)(void*);
    using UpCast = void* (*)(void*);
    using JsonReader = void (*)(const nlohmann::json&, void*);

    struct BaseLink {
        std::type_index type;
        UpCast cast;                                    // pointer to this type -> pointer to the base
    };

    struct NamedMethod {
        std::string name;
        bool isStatic = true;
        std::type_index signature;                      // the std::function type stored in callable
        std::any callable;                              // std::function<R(Args...)> or std::function<R(void*, Args...)>
        std::vector<std::type_index> parameters;        // the declared parameter types, without references and const
        std::vector<ObsoleteInSdkVersionAttribute> obsoleteMarks;   // the method's own marks
    };

    TypeInfo(std::string fullName, std::string assembly, std::type_index type, bool isAbstract);

    const std::string& fullName() const { return m_fullName; }
    std::string_view shortName() const;                 // the text after the last "."
    const std::string& assembly() const { return m_assembly; }
    std::type_index typeIndex() const { return m_type; }
    bool isAbstract() const { return m_isAbstract; }     // abstract classes and interfaces
    bool canCreate() const { return m_factory != nullptr; }
    const std::vector<BaseLink>& bases() const { return m_bases; }
    const std::vector<ImportPermissionsAttribute>& importPermissions() const { return m_permissions; }
    const std::vector<ObsoleteInSdkVersionAttribute>& obsoleteMarks() const { return m_obsoleteMarks; }   // the class's own

    // The first permission that applies: the class's own, else its bases' in declaration order.
    const ImportPermissionsAttribute* FirstImportPermissions() const;

    // True when this is the type or derives from it through registered bases.
    bool IsA(std::type_index type) const;
    bool IsA(const TypeInfo& other) const { return IsA(other.m_type); }
    template <class T> bool IsA() const { return IsA(std::type_index(typeid(T))); }

    // object points at an instance of exactly this type; null when target is no ancestor.
    void* CastTo(void* object, std::type_index target) const;

    // A new default-constructed instance as the concrete type; null when not creatable.
    std::shared_ptr<void> CreateInstance() const;
    template <class T> std::shared_ptr<T> Create() const {
        auto object = CreateInstance();
        if (!object) return nullptr;
        void* cast = CastTo(object.get(), typeid(T));
        if (!cast) return nullptr;
        return std::shared_ptr<T>(object, static_cast<T*>(cast));
    }
    template <class T> std::unique_ptr<T> CreateUnique() const {
        static_assert(std::has_virtual_destructor_v<T>, "CreateUnique needs a virtual destructor");
        if (!m_factory || !IsA<T>()) return nullptr;
        void* raw = m_factory();
        return std::unique_ptr<T>(static_cast<T*>(CastTo(raw, typeid(T))));
    }

    bool readsJson() const { return m_jsonReader != nullptr; }
    void ReadJson(const nlohmann::json& node, void* object) const { m_jsonReader(node, object); }

    const std::vector<NamedMethod>& methods() const { return m_methods; }
    const NamedMethod* FindMethod(std::string_view name, std::type_index signature, bool isStatic) const;

private:
    friend class TypeRegistry;

    std::string m_fullName;
    std::string m_assembly;
    std::type_index m_type;
    bool m_isAbstract = false;
    Factory m_factory = nullptr;
    Deleter m_deleter = nullptr;
    JsonReader m_jsonReader = nullptr;
    std::vector<BaseLink> m_bases;
    std::vector<ImportPermissionsAttribute> m_permissions;
    std::vector<ObsoleteInSdkVersionAttribute> m_obsoleteMarks;
    std::vector<NamedMethod> m_methods;
};

} // namespace Hexling::Core
