#include "app/LaunchScene.h"

#include "core/loader/HexlingLoader.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

void RegisterLaunchScene() {
    Engine::SceneManager::RegisterScene(std::string(kLaunchSceneName), [](Engine::Scene) {
        // The module loader brings every service up; its object outlives scene changes,
        // since code without a scene object of its own runs its routines on it.
        auto* loaderObject = Engine::SceneObject::Create("HexlingLoader");
        loaderObject->AddComponent<Hexling::Unity::HexlingLoader>();
        loaderObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
    });
}

} // namespace Zeph
