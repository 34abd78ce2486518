#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/reflection/TypeInfo.h"

namespace Hexling::Core {

// Registration options, passed after the full name to RegisterType / ZEPH_REGISTER_TYPE.
template <class... B> struct Bases {};                    // the registered bases (classes and interfaces)
struct Assembly { std::string name; };                    // the code library; default from the name's first part
struct NoFactory {};                                      // never created by the registry (scene components)
struct JsonReaderOption { TypeInfo::JsonReader read; };   // see core/json/JsonTypeReader.h

// A static method bound by name: StaticMethod("Parse", &Foo::Parse).
template <class R, class... A>
struct StaticMethodOption {
    std::string name;
    R (*fn)(A...);
};
template <class R, class... A>
StaticMethodOption<R, A...> StaticMethod(std::string name, R (*fn)(A...)) { return {std::move(name), fn}; }

// An instance method bound by name: Method("Refresh", &Foo::Refresh).
template <class C, class R, class... A>
struct MethodOption {
    std::string name;
    R (C::*fn)(A...);
};
template <class C, class R, class... A>
MethodOption<C, R, A...> Method(std::string name, R (C::*fn)(A...)) { return {std::move(name), fn}; }

// An obsolescence mark on a method registered before it: ObsoleteMethod{"Refresh", ObsoleteInSdkVersionAttribute("2.5.0")}.
// A mark on the class itself is passed as an ObsoleteInSdkVersionAttribute option.
struct ObsoleteMethod {
    std::string name;
    ObsoleteInSdkVersionAttribute mark;
};

// The process-wide list of registered classes, in registration order.
//
// Classes register once, normally from a static registrar in their own .cpp
// (ZEPH_REGISTER_TYPE); registering the same C++ type again returns the first
// record. Lookups and registration lock, so any thread may look types up.
// Programs link our libraries whole (zeph_link_program in cmake/Zeph.cmake), so
// a registrar is kept even when nothing refers to its class.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T, class... Options>
    const TypeInfo& Register(std::string fullName, Options&&... options);

    const TypeInfo* FindByFullName(std::string_view fullName, bool ignoreCase = false) const; // first registered
    const TypeInfo* FindByShortName(std::string_view shortName) const;                      // last registered
    const TypeInfo* Find(std::type_index type) const;
    template <class T> const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }

    std::vector<const TypeInfo*> AllTypes() const;                          // snapshot, registration order
    std::vector<const TypeInfo*> TypesDerivedFrom(std::type_index base) const; // IsA(base), registration order
    std::size_t size() const;

private:
    TypeRegistry() = default;
    TypeInfo& Add(std::string fullName, std::string assembly, std::type_index type, bool isAbstract, bool& added);

    template <class T, class B> static void* UpCastTo(void* p) { return static_cast<B*>(static_cast<T*>(p)); }
    template <class T, class Option> void Apply(TypeInfo& info, Option&& option);
    template <class T, class... B> static void AddBases(TypeInfo& info, Bases<B...>);
    template <class R, class... A> static void AddStaticMethod(TypeInfo& info, const StaticMethodOption<R, A...>& option);
    template <class T, class C, class R, class... A> static void AddMethod(TypeInfo& info, const MethodOption<C, R, A...>& option);

    mutable std::recursive_mutex m_mutex;
    std::deque<TypeInfo> m_types;
    std::vector<const TypeInfo*> m_order;
    std::unordered_map<std::type_index, const TypeInfo*> m_byType;
};

template <class O> struct IsBasesOption : std::false_type {};
template <class... B> struct IsBasesOption<Bases<B...>> : std::true_type {};
template <class O> struct IsStaticMethodOption : std::false_type {};
template <class R, class... A> struct IsStaticMethodOption<StaticMethodOption<R, A...>> : std::true_type {};
template <class O> struct IsMethodOption : std::false_type {};
template <class C, class R, class... A> struct IsMethodOption<MethodOption<C, R, A...>> : std::true_type {};

template <class T, class... B>
void TypeRegistry::AddBases(TypeInfo& info, Bases<B...>) {
    static_assert((std::is_base_of_v<B, T> && ...), "a registered base must be a base class");
    (info.m_bases.push_back({std::type_index(typeid(B)), &UpCastTo<T, B>}), ...);
}

template <class R, class... A>
void TypeRegistry::AddStaticMethod(TypeInfo& info, const StaticMethodOption<R, A...>& option) {
    using F = std::function<R(A...)>;
    info.m_methods.push_back({option.name, true, std::type_index(typeid(F)), std::any(F(option.fn)), {std::type_index(typeid(A))...}, {}});
}

template <class T, class C, class R, class... A>
void TypeRegistry::AddMethod(TypeInfo& info, const MethodOption<C, R, A...>& option) {
    static_assert(std::is_base_of_v<C, T>, "a bound method must belong to the type or one of its bases");
    using F = std::function<R(void*, A...)>;
    auto fn = option.fn;
    F call = [fn](void* self, A... args) -> R { return (static_cast<C*>(static_cast<T*>(self))->*fn)(std::forward<A>(args)...); };
    info.m_methods.push_back({option.name, false, std::type_index(typeid(F)), std::any(std::move(call)), {std::type_index(typeid(A))...}, {}});
}

template <class T, class Option>
void TypeRegistry::Apply(TypeInfo& info, Option&& option) {
    using O = std::remove_cvref_t<Option>;
    if constexpr (std::is_same_v<O, ImportPermissionsAttribute>) {
        info.m_permissions.push_back(std::forward<Option>(option));
    } else if constexpr (std::is_same_v<O, ObsoleteInSdkVersionAttribute>) {
        info.m_obsoleteMarks.push_back(option);
    } else if constexpr (std::is_same_v<O, ObsoleteMethod>) {
        for (auto& method : info.m_methods)
            if (method.name == option.name) method.obsoleteMarks.push_back(option.mark);
    } else if constexpr (std::is_same_v<O, Assembly>) {
        info.m_assembly = option.name;
    } else if constexpr (std::is_same_v<O, NoFactory>) {
        info.m_factory = nullptr;
        info.m_deleter = nullptr;
    } else if constexpr (std::is_same_v<O, JsonReaderOption>) {
        info.m_jsonReader = option.read;
    } else if constexpr (IsBasesOption<O>::value) {
        AddBases<T>(info, option);
    } else if constexpr (IsStaticMethodOption<O>::value) {
        AddStaticMethod(info, option);
    } else if constexpr (IsMethodOption<O>::value) {
        AddMethod<T>(info, option);
    } else {
        static_assert(sizeof(O) == 0, "unknown type registration option");
    }
}

template <class T, class... Options>
const TypeInfo& TypeRegistry::Register(std::string fullName, Options&&... options) {
    std::lock_guard lock(m_mutex);
    std::string assembly;
    if (fullName.starts_with("Hexling.")) assembly = "Hexling";
    else if (fullName.starts_with("Pemble.")) assembly = "Pemble";
    else assembly = "Zeph";
    bool added = false;
    TypeInfo& info = Add(std::move(fullName), std::move(assembly), std::type_index(typeid(T)), std::is_abstract_v<T>, added);
    if (!added) return info;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.m_factory = []() -> void* { return new T(); };
        info.m_deleter = [](void* p) { delete static_cast<T*>(p); };
    }
    (Apply<T>(info, std::forward<Options>(options)), ...);
    return info;
}

// Registers T under its full name; idempotent per C++ type.
template <class T, class... Options>
const TypeInfo& RegisterType(std::string fullName, Options&&... options) {
    return TypeRegistry::Instance().Register<T>(std::move(fullName), std::forward<Options>(options)...);
}

// The registered description of T; null when T was never registered.
template <class T> const TypeInfo* TypeOf() { return TypeRegistry::Instance().Find<T>(); }

} // namespace Hexling::Core

#define ZEPH_TYPE_CAT_(a, b) a##b
#define ZEPH_TYPE_CAT(a, b) ZEPH_TYPE_CAT_(a, b)

// One line per class, in its .cpp:
//   ZEPH_REGISTER_TYPE(Hexling::Unity::VuUnityJsonSerializer, "Hexling.Unity.VuUnityJsonSerializer",
//                      Hexling::Core::Bases<Hexling::Core::IJsonSerializer>{});
#define ZEPH_REGISTER_TYPE(Type, FullName, ...)                                                        \
    [[maybe_unused]] static const ::Hexling::Core::TypeInfo& ZEPH_TYPE_CAT(zephRegisteredType_, __COUNTER__) = \
        ::Hexling::Core::RegisterType<Type>(FullName __VA_OPT__(, ) __VA_ARGS__)
