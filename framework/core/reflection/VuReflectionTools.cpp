#include "core/reflection/VuReflectionTools.h"

#include <algorithm>

namespace Hexling::Core {

namespace {

struct Cache {
    std::vector<const TypeInfo*> types;
    std::vector<HashedString> checked;
    std::size_t registrySeen = 0;                 // registry entries already considered
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool IsChecked(const Cache& cache, std::string_view assembly) {
    const HashedString key(assembly);
    return std::find(cache.checked.begin(), cache.checked.end(), key) != cache.checked.end();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

std::vector<std::string> VuReflectionTools::GetAllLoadedAssemblies() {
    std::vector<std::string> names;
    for (const TypeInfo* type : TypeRegistry::Instance().AllTypes())
        if (std::find(names.begin(), names.end(), type->assembly()) == names.end()) names.push_back(type->assembly());
    return names;
}

const std::vector<const TypeInfo*>& VuReflectionTools::GetAllLoadedTypes(const AssemblyFilter& canUseAssembly) {
    Cache& cache = TheCache();
    const auto all = TypeRegistry::Instance().AllTypes();
    // Types registered after their library was scanned join the list now.
    for (std::size_t i = cache.registrySeen; i < all.size(); ++i)
        if (IsChecked(cache, all[i]->assembly()) &&
            std::find(cache.types.begin(), cache.types.end(), all[i]) == cache.types.end())
            cache.types.push_back(all[i]);
    cache.registrySeen = all.size();
    for (const std::string& assembly : GetAllLoadedAssemblies()) {
        if (canUseAssembly && !canUseAssembly(assembly)) continue;
        if (IsChecked(cache, assembly)) continue;
        cache.checked.emplace_back(assembly);
        for (const TypeInfo* type : all)
            if (type->assembly() == assembly) cache.types.push_back(type);
    }
    return cache.types;
}

const std::vector<const TypeInfo*>& VuReflectionTools::allLoadedTypes() { return TheCache().types; }
const std::vector<HashedString>& VuReflectionTools::allLoadedTypeCheckedAssemblies() { return TheCache().checked; }
void VuReflectionTools::ResetCacheForTests() { TheCache() = Cache{}; }

const TypeInfo* VuReflectionTools::GetTypeByName(std::string_view fullName, bool ignoreCase) {
    return TypeRegistry::Instance().FindByFullName(fullName, ignoreCase);
}

const TypeInfo* VuReflectionTools::GetTypeByName(std::string_view assembly, std::string_view fullName, bool ignoreCase) {
    for (const TypeInfo* type : TypeRegistry::Instance().AllTypes())
        if (type->assembly() == assembly && (ignoreCase ? EqualsIgnoreCase(type->fullName(), fullName) : type->fullName() == fullName))
            return type;
    return nullptr;
}

const TypeInfo* VuReflectionTools::GetFirstTypeWithName(std::string_view name) {
    const auto& types = GetAllLoadedTypes();
    for (auto it = types.rbegin(); it != types.rend(); ++it)
        if ((*it)->shortName() == name) return *it;
    return nullptr;
}

const TypeInfo::NamedMethod* VuReflectionTools::FindMethodInfoWithStrictlyTypedParameters(const TypeInfo& type, std::string_view methodName,
                                                                                         const Parameters* parameterList) {
    static const Parameters none;
    const Parameters& wanted = parameterList ? *parameterList : none;
    for (const auto& method : type.methods())
        if (method.name == methodName && method.parameters == wanted) return &method;
    return nullptr;
}

const TypeInfo::NamedMethod* VuReflectionTools::FindMethodInfoWithWeaklyTypedParameters(const TypeInfo& type, std::string_view methodName,
                                                                                       const Parameters& parameterList) {
    const auto derivesFrom = [](std::type_index declared, std::type_index requested) {
        if (declared == requested) return true;
        const TypeInfo* info = TypeRegistry::Instance().Find(declared);
        return info && info->IsA(requested);
    };
    for (const auto& method : type.methods()) {
        if (!method.isStatic || method.name != methodName || method.parameters.size() != parameterList.size()) continue;
        bool fits = true;
        for (std::size_t i = 0; i < parameterList.size() && fits; ++i) fits = derivesFrom(method.parameters[i], parameterList[i]);
        if (fits) return &method;
    }
    return nullptr;
}

std::vector<VuReflectionTools::ObsoleteMember> VuReflectionTools::GetObsoleteMembers() {
    std::vector<ObsoleteMember> members;
    const auto& types = GetAllLoadedTypes([](std::string_view assembly) {
        return assembly.find("Hexling") != std::string_view::npos || assembly.find("Pemble") != std::string_view::npos;
    });
    for (const TypeInfo* type : types) {
        if (type->assembly().find("Hexling") == std::string::npos && type->assembly().find("Pemble") == std::string::npos) continue;
        for (const auto* mark : ObsoleteInSdkVersionAttribute::ExtractAttributes(type->obsoleteMarks())) members.push_back({type, nullptr, mark});
        for (const auto& method : type->methods())
            for (const auto* mark : ObsoleteInSdkVersionAttribute::ExtractAttributes(method.obsoleteMarks)) members.push_back({type, &method, mark});
    }
    return members;
}

} // namespace Hexling::Core
