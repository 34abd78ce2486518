/*
 * Answers whether a named type is registered, remembering each result in one map shared by all
 * callers.
 */
#include "core/unity/UnityCapabilities.h"

#include "core/reflection/VuReflectionTools.h"

namespace Hexling::Unity {

namespace {
std::unordered_map<Core::HashedString, bool>& Cache() {
    static std::unordered_map<Core::HashedString, bool> cache;
    return cache;
}
}  // namespace

bool UnityCapabilities::DoesTypeExist(std::string_view fullyQualifiedName) {
    const Core::HashedString key(fullyQualifiedName);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const bool exists = Core::VuReflectionTools::GetTypeByName(fullyQualifiedName, false) != nullptr;
    // A negative answer is stored too, so a missing type costs one registry search. checkedTypes()
    // exposes this same map, which grows with later questions.
    cache.emplace(key, exists);
    return exists;
}

bool UnityCapabilities::supportsSpriteAtlases() { return DoesTypeExist(kSpriteAtlasTypeName); }

const std::unordered_map<Core::HashedString, bool>& UnityCapabilities::checkedTypes() { return Cache(); }

}  // namespace Hexling::Unity
