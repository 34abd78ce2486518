#pragma once
// Registers the UI toolkit's components with ComponentTypes under
// "Engine.UI.<Name>" (once per process; the UI system calls it at start).

namespace Engine::UI {

void RegisterUiComponentTypes();

} // namespace Engine::UI
