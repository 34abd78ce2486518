#pragma once

#include <string_view>

namespace Zeph {

// The first scene the game loads. The start-up sequence (the module loader,
// the start-up controller and the scene-placed modules) is built into it.
inline constexpr std::string_view kLaunchSceneName = "Bootstrap";

// Registers the launch scene's builder with the current runtime.
void RegisterLaunchScene();

} // namespace Zeph
