#include "app/LaunchScene.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Zeph {

void RegisterLaunchScene() {
    Engine::SceneManager::RegisterScene(std::string(kLaunchSceneName), [](Engine::Scene) {
        // The launch scene is empty for now: it runs frames until the game quits.
    });
}

} // namespace Zeph
