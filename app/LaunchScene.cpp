#include "app/LaunchScene.h"

#include "app/Composition.h"
#include "content/sideloader/ContentSource.h"
#include "content/sideloader/VuSideloader.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "rewards/bonuses/ModifierManager.h"

namespace Zeph {

void RegisterLaunchScene() {
    Engine::SceneManager::RegisterScene(std::string(kLaunchSceneName), [](Engine::Scene) {
        // The module loader brings every service up; its object outlives scene changes,
        // since code without a scene object of its own runs its routines on it.
        auto* loaderObject = Engine::SceneObject::Create("HexlingLoader");
        loaderObject->AddComponent<Hexling::Unity::HexlingLoader>();
        loaderObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        // The sideloader always exists (the launch sequence asks for it); without a content
        // bucket it is switched off and the game starts on the content on the device.
        // It is configured while its object is inactive, so it joins the loader configured.
        auto* sideloaderObject = Engine::SceneObject::Create("Sideloader");
        sideloaderObject->SetActive(false);
        sideloaderObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        auto* sideloader = sideloaderObject->AddComponent<Pemble::Unity::Sideloading::VuSideloader>();
        sideloader->isSideloadingEnabled = false;
        if (auto source = Pemble::Unity::Sideloading::ContentSource::Parse(compositionOptions().contentUrl)) source->ApplyTo(*sideloader);
        sideloaderObject->SetActive(true);
        // The bonus manager is a scene module: it joins the loader when it starts.
        auto* bonusesObject = Engine::SceneObject::Create("ModifierManager");
        bonusesObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        bonusesObject->AddComponent<Zeph::ModifierManager>();
    });
}

} // namespace Zeph
