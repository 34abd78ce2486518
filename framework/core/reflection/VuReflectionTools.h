#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "core/base/HashedString.h"
#include "core/reflection/TypeRegistry.h"

namespace Hexling::Core {

// Type look-ups by name over the type registry, and binding of registered
// named methods to callbacks.
//
// "Assemblies" are the code libraries the registered types name (Hexling,
// Pemble, Zeph by default). The loaded-type list is a cache that only grows:
// a filtered call scans only the libraries the filter accepts, a later call
// adds the rest, and the list always shows everything scanned so far.
// Main thread only: the cache is not synchronised.
class VuReflectionTools {
public:
    using AssemblyFilter = std::function<bool(std::string_view assembly)>;

    static std::vector<std::string> GetAllLoadedAssemblies();                      // in registration order
    static const std::vector<const TypeInfo*>& GetAllLoadedTypes(const AssemblyFilter& canUseAssembly = {});
    static const std::vector<const TypeInfo*>& allLoadedTypes();
    static const std::vector<HashedString>& allLoadedTypeCheckedAssemblies();
    static void ResetCacheForTests();

    static const TypeInfo* GetTypeByName(std::string_view fullName, bool ignoreCase = false);
    static const TypeInfo* GetTypeByName(std::string_view assembly, std::string_view fullName, bool ignoreCase);
    // Among the loaded types with this short name, the one registered last.
    static const TypeInfo* GetFirstTypeWithName(std::string_view name);

    using Parameters = std::vector<std::type_index>;

    // The registered method of that name (static or not) whose parameter types are exactly
    // these; no list means no parameters. None when there is none.
    static const TypeInfo::NamedMethod* FindMethodInfoWithStrictlyTypedParameters(const TypeInfo& type, std::string_view methodName,
                                                                                 const Parameters* parameterList);
    // The first static method of that name and parameter count whose every parameter type is
    // the requested one or derives from it (through registered bases). None when there is none.
    static const TypeInfo::NamedMethod* FindMethodInfoWithWeaklyTypedParameters(const TypeInfo& type, std::string_view methodName,
                                                                               const Parameters& parameterList);

    // Binding asks for a callback type; anything else does not compile.
    template <class T> static constexpr void AssertTypeIsDelegate() {
        static_assert(IsCallback<T>::value, "the binding type must be a callback (a function signature or std::function)");
    }

    // A marked type, or a marked method of a type, of the SDK's and framework's own code whose
    // mark the running SDK version has reached; once per obsolete mark, types in list order,
    // each type before its methods.
    struct ObsoleteMember {
        const TypeInfo* type = nullptr;
        const TypeInfo::NamedMethod* method = nullptr;          // none: the type itself is marked
        const ObsoleteInSdkVersionAttribute* mark = nullptr;
    };
    static std::vector<ObsoleteMember> GetObsoleteMembers();

    // A callback for the type's static method registered under that name with
    // exactly this signature; empty when there is none.
    template <class Sig> static std::function<Sig> BindDelegate(const TypeInfo& type, std::string_view methodName) {
        AssertTypeIsDelegate<Sig>();
        const auto* method = type.FindMethod(methodName, std::type_index(typeid(std::function<Sig>)), true);
        if (!method) return {};
        return std::any_cast<std::function<Sig>>(method->callable);
    }

    // A callback bound to the instance's method registered under that name;
    // the instance's registered type is its dynamic type. Empty when not found.
    template <class Sig, class T> static std::function<Sig> BindDelegate(T& instance, std::string_view methodName) {
        AssertTypeIsDelegate<Sig>();
        return BindInstance(instance, methodName, static_cast<Sig*>(nullptr));
    }

private:
    template <class T> struct IsCallback : std::is_function<T> {};
    template <class R, class... A> struct IsCallback<std::function<R(A...)>> : std::true_type {};

    template <class T, class R, class... A>
    static std::function<R(A...)> BindInstance(T& instance, std::string_view methodName, R (*)(A...)) {
        const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(instance)));
        if (!type) return {};
        using Stored = std::function<R(void*, A...)>;
        const auto* method = type->FindMethod(methodName, std::type_index(typeid(Stored)), false);
        if (!method) return {};
        void* self;
        if constexpr (std::is_polymorphic_v<T>) self = dynamic_cast<void*>(&instance);
        else self = static_cast<void*>(&instance);
        Stored call = std::any_cast<Stored>(method->callable);
        return [call, self](A... args) -> R { return call(self, std::forward<A>(args)...); };
    }
};

} // namespace Hexling::Core
