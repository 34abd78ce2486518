#pragma once
// Platform names that module records and settings are matched against. "*" in
// a record's list stands for every platform.

#include "engine/platform/Application.h"

#include <optional>
#include <string>

namespace Hexling::Core {

struct VuPlatformConstants {
    static constexpr const char* IOS = "iOS";
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* WINDOWS = "Windows";
    static constexpr const char* MACOS = "macOS";
    static constexpr const char* LINUX = "Linux";
    static constexpr const char* WEBPLAYER = "WebPlayer";
    static constexpr const char* WEBGL = "WebGL";
    static constexpr const char* HTML5 = "HTML5";
    static constexpr const char* EDITOR = "Editor";
    static constexpr const char* ANY = "*";
    static constexpr const char* UNKNOWN = "Unknown";

    // The running platform's name; in the editor "Editor" when allowed.
    static std::optional<std::string> GetCurrentPlatform(bool allowEditorAsResult);
    static std::optional<std::string> devicePlatform() { return GetCurrentPlatform(false); }
    static std::optional<std::string> RuntimePlatformToHexlingConstant(Engine::RuntimePlatform platform);
};

} // namespace Hexling::Core
