/*
 * Translates the engine's platform value into the names that module records and store selection
 * compare against, with the editor handled before the translation.
 */
#include "core/settings/VuPlatformConstants.h"

namespace Hexling::Core {

std::optional<std::string> VuPlatformConstants::RuntimePlatformToHexlingConstant(Engine::RuntimePlatform platform) {
    using P = Engine::RuntimePlatform;
    switch (platform) {
        case P::OSXEditor:
        case P::WindowsEditor:
        case P::LinuxEditor: return std::string(EDITOR);
        case P::OSXPlayer: return std::string(MACOS);
        case P::WindowsPlayer: return std::string(WINDOWS);
        case P::IPhonePlayer: return std::string(IOS);
        case P::Android: return std::string(ANDROID);
        case P::LinuxPlayer: return std::string(LINUX);
        case P::WebGLPlayer: return std::string(WEBGL);
    }
    // Reached for a value outside the cases above; callers then hold no name, which matches no
    // list entry.
    return std::nullopt;
}

std::optional<std::string> VuPlatformConstants::GetCurrentPlatform(bool allowEditorAsResult) {
    // There is no editor in this engine; its flag is kept so the rule reads as designed.
    if (Engine::Application::isEditor() && allowEditorAsResult) return std::string(EDITOR);
    // The editor's host system is deliberately not reported: callers that refuse "Editor" get
    // "Unknown", not "Windows" or "macOS".
    if (Engine::Application::isEditor()) return std::string(UNKNOWN);
    return RuntimePlatformToHexlingConstant(Engine::Application::platform());
}

} // namespace Hexling::Core
