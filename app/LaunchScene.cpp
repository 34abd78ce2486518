#include "app/LaunchScene.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/VuFrameRateTracker.h"
#include "analytics/destinations/VuDeltaDnaAPI.h"
#include "app/Composition.h"
#include "battle/BattleComposition.h"
#include "content/bundles/VuAssetBundlePreloader.h"
#include "content/sideloader/ContentSource.h"
#include "content/sideloader/VuSideloader.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "app/tools/BuildTools.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "frontend/launch/FrontendScenes.h"
#include "liveops/LiveOpsComposition.h"
#include "platform/VuFacebookAPI.h"
#include "platform/VuGoogleSignInAPI.h"
#include "platform/audio/ZephAudioManager.h"
#include "platform/notifications/NotificationTools.h"
#include "platform/referral/VuGetSocialAPI.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rules/time/VuContinuousTimeTracker.h"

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
        // The bundle preloader (priority 1) opens the bundles every screen draws from and keeps them.
        auto* bundlesObject = Engine::SceneObject::Create("AssetBundlePreloader");
        bundlesObject->SetActive(false);
        bundlesObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        bundlesObject->AddComponent<Pemble::Unity::VuAssetBundlePreloader>()->bundleInfos = {{"card_portraits", "CatPortraits"},
                                                                                                 {"eventatlas", "eventatlas"}};
        bundlesObject->SetActive(true);
        // The bonus manager is a scene module: it joins the loader when it starts.
        // The play-time clock (timed quests, bonuses and offers run on it) is a scene module too.
        auto* clockObject = Engine::SceneObject::Create("PlayTimeClock");
        clockObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        clockObject->AddComponent<Pemble::Unity::VuContinuousTimeTracker>();
        auto* bonusesObject = Engine::SceneObject::Create("ModifierManager");
        bonusesObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        bonusesObject->AddComponent<Zeph::ModifierManager>();
        // The mailbox (priority -100) and the live-ops manager (10) are scene modules too.
        auto* liveOpsObject = Engine::SceneObject::Create("LiveOps");
        liveOpsObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        Zeph::AddLiveOpsModules(*liveOpsObject);
        // The Google sign-in (-6) and Facebook (-5) wrappers are scene modules too.
        auto* identityObject = Engine::SceneObject::Create("IdentityServices");
        identityObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        identityObject->AddComponent<Hexling::Unity::VuGoogleSignInAPI>();
        identityObject->AddComponent<Hexling::Unity::VuFacebookAPI>();
        // The engagement service (priority 10); its image messages wait in the main menu's popup queue.
        auto* deltaDnaObject = Engine::SceneObject::Create("DeltaDNA");
        deltaDnaObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        deltaDnaObject->AddComponent<Hexling::Unity::LiveOps::VuDeltaDnaAPI>()->autoShowImageEngagements = false;
        // Analytics, sound and local notifications listen to the whole run.
        auto* servicesObject = Engine::SceneObject::Create("GameServices");
        servicesObject->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
        servicesObject->AddComponent<Zeph::AnalyticsManager>();
        servicesObject->AddComponent<Pemble::Unity::Experimental::VuFrameRateTracker>();
        servicesObject->AddComponent<Zeph::ZephAudioManager>();
        servicesObject->AddComponent<Zeph::NotificationTools>();
        servicesObject->AddComponent<Hexling::Unity::VuGetSocialAPI>();
        // Loads before the profile (which writes the local settings), so it can tell a fresh
        // install; it asks once the launch is over and the splash is gone. Not in batch runs,
        // where no one could answer.
        if (compositionOptions().interactive) servicesObject->AddComponent<Zeph::NewPlayerAssistant>()->loadPriority = 450;
        // The UI root, the back key, the tutorial and the start-up controller with its splash.
        FrontendScenes::BuildLaunchFrontEnd();
        // The debug panel and console of a development build.
        BuildTools::AddOverlays();
    });
    FrontendScenes::RegisterMainScene();
    RegisterDuelScene();
}

} // namespace Zeph
