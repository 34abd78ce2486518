#pragma once
// HideFlags: the object flags an asset carries. Only two kinds matter at run time:
// DontUnloadUnusedAsset keeps a cached asset through Resources::UnloadUnusedAssets even
// when nobody else holds it, and the editor-owned kinds (NotEditable, HideAndDontSave)
// mark assets that code must not unload by name.

#include <cstdint>

namespace Engine {

enum class HideFlags : std::uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr HideFlags& operator|=(HideFlags& a, HideFlags b) { return a = a | b; }
constexpr bool HasFlags(HideFlags flags, HideFlags wanted) {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(wanted)) == static_cast<std::uint32_t>(wanted);
}

} // namespace Engine
