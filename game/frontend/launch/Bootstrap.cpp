// The start-up controller.
//   Creation     Awake, LoadTips
//   Splash       LoadSplashscreen, ExtractSplash, SetupSplashscreen
//   Frame        Update, GetLoadingProgress
//   Transition   OnLoadingComplete, Transition, LoadMainSceneHeld, ActivateScene
//   End          OnDestroy, SendLoadCompleteNextFrame
#include "frontend/launch/Bootstrap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/bundles/VuAssetBundleManager.h"
#include "content/sideloader/VuSideloader.h"
#include "core/analytics/VuAnalytics.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/localization/ILocalizer.h"
#include "core/math/VuRandomizer.h"
#include "core/settings/VuPlatformConstants.h"
#include "core/text/VuTextTools.h"
#include "engine/anim/Animator.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/TemplateFile.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "frontend/FrontendSeams.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/launch/LoadingTips.h"
#include "frontend/launch/Splashscreen.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/security/VuCryptography.h"
#include "profile/PlayerInfo.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Unity::HexlingLoader;
using Pemble::Unity::UI::VuUIManager;

namespace {

constexpr const char* kCategory = "UI";
constexpr std::size_t kMaxSplashBytes = 64u * 1024u * 1024u;
constexpr const char* kBuiltInSplashTemplate = "UI/Launch/Splashscreen";

// Reads a whole file of at most 64 MiB. A missing file gives none without a log line, since a
// splash source may well be absent; one that is too large or can't be measured is logged.
std::optional<std::string> ReadBounded(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    // The error code is checked along with the size, as the size means nothing after a failure.
    if (ec || size > kMaxSplashBytes) {
        VuLogger::LogWarning(kCategory, "[Bootstrap] The splash file " + path.string() + " is too large or unreadable");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that can't be opened ends here with none, while an empty one gives an empty string.
    if (!in.good() && !in.eof()) return std::nullopt;
    return bytes.str();
}

// A splash template from a splash bundle's bytes; none (logged) when it holds none.
std::shared_ptr<Engine::Prototype> ExtractSplash(const std::string& bytes, bool allowDecipher, const std::string& label) {
    // Whatever standard exception loading, deciphering or building the template throws is logged
    // and becomes null, so LoadSplashscreen can go on to its next source.
    try {
        std::string error;
        auto bundle = Engine::AssetBundle::LoadFromMemory(bytes, &error);
        // The bytes are tried as they are first and deciphered only if that fails, so a plain
        // cached bundle works too. The built-in splash is read with allowDecipher off and skips
        // this step.
        if (!bundle && allowDecipher) {
            if (auto decryptor = Hexling::Core::Security::VuCryptography::decryptor()) {
                const Hexling::Core::Security::VuBytes cipher(bytes.begin(), bytes.end());
                const auto plain = decryptor->Decrypt(cipher);
                bundle = Engine::AssetBundle::LoadFromMemory(std::string(plain.begin(), plain.end()), &error);
            }
        }
        if (!bundle) {
            VuLogger::LogWarning(kCategory, "[Bootstrap] The splash " + label + " is not a readable bundle: " + error);
            return nullptr;
        }
        auto asset = bundle->LoadAsset("SplashscreenPrefab");
        // Unloaded before the asset is checked, so the early return below doesn't leave the bundle
        // loaded.
        bundle->Unload();
        if (!asset) {
            VuLogger::LogWarning(kCategory, "[Bootstrap] The splash " + label + " has no \"SplashscreenPrefab\"");
            return nullptr;
        }
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line tests.
        auto document = nlohmann::json::parse(asset->bytes, nullptr, false);
        if (document.is_discarded()) {
            VuLogger::LogWarning(kCategory, "[Bootstrap] The splash template of " + label + " is not JSON");
            return nullptr;
        }
        return Engine::TemplateFile::FromJson("SplashscreenPrefab", std::move(document), label);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        return nullptr;
    }
}

}  // namespace

// ---- creation ----

void Bootstrap::Awake() {
    // Sets up the events that drive the launch: the loader's completion starts Transition, another
    // event records the battle to start, and a third opens or closes the hold Transition waits on.
    // The splash loads alongside in its own routine.
    VuBaseMonoBehaviour::Awake();
    LoadTips();
    Engine::Application::SetRunInBackground(true);
    VuEvents::RegisterEventListener(HexlingLoader::LOADING_COMPLETE, *this, [this] { OnLoadingComplete(); });
    VuEvents::RegisterEventListener(EVENT_BOOTSTRAP_TO_MISSION, *this, [this](const EventParamsInfo& a) { OnBootstrapToMission(a); });
    VuEvents::RegisterEventListener(EVENT_BOOTSTRAP_SET_CAN_TRANSITION, *this, [this](const EventParamsInfo& a) { OnSetCanTransition(a); });
    StartCoroutine(LoadSplashscreen(), "Bootstrap.LoadSplashscreen");
}

void Bootstrap::LoadTips() {
    // The tips are texts of the localization catalogue; the built-in English ones stand in
    // for keys the catalogue lacks.
    tips.clear();
    auto localizer = Hexling::Core::VuTextTools::localizer;
    // Has no fixed end: it stops at the first number that has neither a catalogue key nor a
    // built-in tip. With built-in tips 0 to 2 and a catalogue that adds tip_3 and tip_5, the list
    // ends after tip_3, so catalogue numbers must have no gaps beyond the built-in ones.
    for (int i = 0;; ++i) {
        const auto builtIn = LoadingTips::Tip(i);
        const std::string key = "tip_" + std::to_string(i);
        if (localizer && localizer->HasKey(key)) tips.push_back(localizer->Translate(key));
        else if (builtIn) tips.emplace_back(*builtIn);
        else break;
    }
}

// ---- splash ----

Engine::Routine Bootstrap::LoadSplashscreen() {
    // On Linux this leads to VulmarCache/Bundles/Linux/splashscreen.bin under the persistent data
    // path; on iOS the same tree lies under the temporary cache path.
    const auto platform = Hexling::Core::VuPlatformConstants::GetCurrentPlatform(false).value_or("Linux");
    const auto folder = platform == "iOS" ? Engine::Application::temporaryCachePath() : Engine::Application::persistentDataPath();
    const auto cached = folder / "VulmarCache" / "Bundles" / platform / "splashscreen.bin";
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    std::shared_ptr<Engine::Prototype> splash;
    // Sources are tried in order: the cached bundle, the built-in bundle, the registered template,
    // then the template's file. Each is touched only if those before it gave nothing, so a broken
    // cache costs a warning and not the splash.
    if (auto bytes = ReadBounded(cached)) splash = ExtractSplash(*bytes, true, "cached " + cached.string());
    if (!splash) {
        const auto builtIn = Engine::AssetBundle::StreamingAssetsFolder() / "splashscreen";
        if (auto bytes = ReadBounded(builtIn)) splash = ExtractSplash(*bytes, false, "built-in " + builtIn.string());
    }
    if (!splash) splash = Engine::Prototypes::Get(kBuiltInSplashTemplate);
    if (!splash) splash = Engine::TemplateFile::Load(kBuiltInSplashTemplate);
    if (splash && splashscreenPrefabContainer.Get()) {
        if (auto* copy = splash->Instantiate(splashscreenPrefabContainer->sceneObject())) SetupSplashscreen(*copy);
    }
    // Set even when no splash was found or there was no container, so the animator doesn't wait
    // for one that never comes.
    SetTrigger("SplashscreenLoaded");
}

// Joins the launch screen's own parts to the new splash copy. Each part is optional on both sides,
// and a missing one skips just its own step.
void Bootstrap::SetupSplashscreen(Engine::SceneObject& copy) {
    auto* splash = copy.GetComponent<Splashscreen>();
    if (splash == nullptr) {
        VuLogger::LogWarning(kCategory, "[Bootstrap] The splash template has no splash component");
        return;
    }
    if (auto* tip = splashscreenTipText.Get(); tip && splash->tooltipContainer.Get()) {
        tip->SetParent(splash->tooltipContainer.Get(), false);
        tip->sceneObject()->SetActive(true);
    }
    if (auto* blank = blankSplashImage.Get(); blank && splash->splashcreenImage.Get()) {
        if (auto sprite = splash->splashcreenImage->sprite()) blank->setSprite(sprite);
    }
    if (logoSprite && splash->logoContainer.Get()) {
        auto* logo = splash->logoContainer->sceneObject()->AddComponent<Engine::UI::Image>();
        logo->preserveAspect = true;
        logo->setSprite(logoSprite);
    }
    // From here on Update fills the splash's bar. If the template has none, this becomes null and
    // Update leaves the bar out.
    downloadProgressBar = splash->loadingFillImage.Get();
}

// ---- frame ----

float Bootstrap::GetLoadingProgress() const {
    float modules = 0.0f;
    // The check for more than zero managers also keeps the division below from dividing by zero.
    if (auto* loader = HexlingLoader::Get(); loader && loader->TotalManagers() > 0) {
        // Failed modules count as finished, so one failure doesn't hold the bar back.
        modules = std::clamp(static_cast<float>(loader->loadablesSucceeded() + loader->loadablesFailed()) / static_cast<float>(loader->TotalManagers()), 0.0f, 1.0f);
    }
    float content = 0.0f;
    if (auto* sideloader = Pemble::Unity::Sideloading::VuSideloader::Get()) {
        // The sideloader's share follows its required files; switched off, it is done.
        content = 0.7f * (sideloader->isSideloadingEnabled ? sideloader->requiredFilesProgress().overallProgress() : 1.0f);
    }
    // Modules make up 30 percent and content 70. With 5 of 10 managers finished and half of the
    // required files there, this is 0.3 * 0.5 + 0.7 * 0.5 = 0.5.
    return std::clamp(0.3f * modules + content, 0.0f, 1.0f);
}

void Bootstrap::Update() {
    const float dt = Engine::Time::deltaTime();
    // With a single tip there is nothing to change to, and with none the random range would be
    // empty.
    if (tips.size() > 1) {
        tipTimeRemaining -= dt;
        if (tipTimeRemaining <= 0.0f) {
            // Set anew instead of added to, so a long frame changes the tip once and doesn't cause
            // a burst of changes. The draw may pick the same tip again.
            tipTimeRemaining = 1.5f;
            tipIndex = Hexling::Core::Math::VuRandomizer::Range(0, static_cast<std::int32_t>(tips.size()));
        }
    }
    // Blockers wait here until the UI manager has loaded. The list is dropped after the handover,
    // so they are registered once.
    if (blockers) {
        auto manager = VuUIManager::Get();
        auto* loader = HexlingLoader::Get();
        if (manager && loader && loader->IsLoaded(manager.get())) {
            for (const auto& blocker : *blockers)
                if (blocker) manager->RegisterContentBlocker(blocker);
            blockers.reset();
        }
    }
    // Closes a share of the remaining gap per frame. With a lerpRate of 5 and a frame of 0.1 s, a
    // bar at 0.4 heading for 0.8 moves to 0.6. The cap of 1 keeps a long frame from overshooting
    // the target.
    if (auto* bar = downloadProgressBar.Get()) bar->setFillAmount(bar->fillAmount() + (GetLoadingProgress() - bar->fillAmount()) * std::min(1.0f, lerpRate * dt));
    // The index is clamped because LoadTips can rebuild the list with fewer tips than the index
    // was drawn for.
    if (auto* label = downloadProgressLabel.Get(); label && !tips.empty()) label->setText(tips[static_cast<std::size_t>(std::clamp(tipIndex, 0, static_cast<int>(tips.size()) - 1))]);
    // Counts on below zero while loading takes longer; the test below only asks whether it has run
    // out.
    minimumLoadTime -= dt;
    // loadingComplete is set by Transition after its hold, so listeners hear of it in a later step
    // than the loader's own event, and only once.
    if (loadingComplete && !hasFiredEvents) {
        VuEvents::DispatchEvent(LOADERS_COMPLETE);
        hasFiredEvents = true;
    }
    // Needs a held scene, the minimum time used up and the hold over. isActivatingScene is set
    // before the routine starts, since these conditions stay true in the frames that follow and
    // would start it again.
    if (loadOperation && minimumLoadTime <= 0.0f && !isActivatingScene && loadingComplete) {
        isActivatingScene = true;
        StartCoroutine(ActivateScene(), "Bootstrap.ActivateScene");
    }
}

// ---- transition ----

void Bootstrap::OnLoadingComplete() {
    // Only starts the routine; the choice between battle and main scene is made there, once the
    // hold has ended.
    StartCoroutine(Transition(), "Bootstrap.Transition");
    const auto labels = Pemble::Unity::VuDebugger::ButtonLabels();   // a restart keeps the panel's options
    if (!Hexling::Core::HexlingConstants::isProductionBuild.load() && std::find(labels.begin(), labels.end(), "Change Language") == labels.end()) {
        Pemble::Unity::VuDebugger::AddMultiSelectButton(
            "Change Language", {"en", "fr", "es", "de", "it", "ru", "tr", "pt-BR", "ar"},
            [](const std::string& language) {
                if (auto localization = Pemble::Unity::VuLocalizationManager::Get()) localization->LoadLanguage(language);
            },
            true);
    }
}

void Bootstrap::OnBootstrapToMission(const EventParamsInfo& args) {
    const auto* mission = args.Get(PARAM_MISSION);
    const auto* story = args.Get(PARAM_STORY);
    // Both values are replaced by each event, so one that names a mission but no story also clears
    // an earlier story.
    missionToLoad = mission ? std::optional<std::string>(args.GetParameter(PARAM_MISSION, "")) : std::nullopt;
    storyToLoad = story ? std::optional<std::string>(args.GetParameter(PARAM_STORY, "")) : std::nullopt;
}

// An event without the parameter counts as false and keeps the transition held.
void Bootstrap::OnSetCanTransition(const EventParamsInfo& args) { canTransition = args.GetParameter<bool>(PARAM_CAN_TRANSITION, false); }

void Bootstrap::SetTrigger(const char* trigger) {
    if (auto* controller = animator.Get()) controller->SetTrigger(trigger);
}

// Waits for permission to leave the launch screen, saves, then starts a battle if one is due or
// else loads the main scene. A battle due from the profile goes before one requested by event.
Engine::Routine Bootstrap::Transition() {
    SetTrigger("TransitionToGame");
    const float holdStarted = Engine::Time::realtimeSinceStartup();
    bool warned = false;
    while (!canTransition) {
        // Measured in real time since the hold began, so the limit doesn't depend on the frame
        // rate. It keeps a launch from hanging when nobody ever allows the transition.
        if (Engine::Time::realtimeSinceStartup() - holdStarted >= maximumTransitionHold) {
            VuLogger::LogWarning(kCategory, "[Bootstrap] The transition was held for " + std::to_string(static_cast<int>(maximumTransitionHold)) +
                                                " s; the launch goes on");
            warned = true;
            break;
        }
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    (void)warned;
    // Update acts on this flag, so it must not be set before the hold has ended.
    loadingComplete = true;
    if (auto save = Hexling::Core::Serialization::VuSaveSystem::instance()) save->Save();

    auto campaign = FrontendSeams::campaign().get();
    std::optional<FrontendBattleSetup> battle;
    auto profile = PlayerInfo::Get();
    if (profile && campaign) {
        // The pair holds the mission first and the story second. If the campaign doesn't know the
        // mission, battle stays empty and the requested mission gets its turn below.
        if (const auto bypass = profile->GetMainMenuBypassMissionAndStory()) {
            if (auto mission = campaign->GetMissionData(bypass->first)) {
                auto story = campaign->GetStoryData(bypass->second);
                // The opponent is the story's paragon if it names one, otherwise the paragon the
                // player is using.
                battle = campaign->FromPVE(*mission, story, story && !story->paragonID.empty() ? story->paragonID : profile->paragonInUse());
            }
        }
    }
    if (!battle && campaign) {
        auto mission = campaign->GetMissionData(missionToLoad.value_or(""));
        if (mission) {
            auto story = campaign->GetStoryData(storyToLoad.value_or(""));
            // Unlike the branch above, this one can run without a profile, hence the extra
            // fallback to an empty name.
            const std::string opponent = story && !story->paragonID.empty() ? story->paragonID : (profile ? profile->paragonInUse() : std::string());
            battle = campaign->FromPVE(*mission, story, opponent);
        }
    }
    if (battle) {
        // The battle is stored before the loading screen is spawned, so it is already in place
        // when that screen starts.
        campaign->SetCombatInfo(*battle);
        auto manager = VuUIManager::Get();
        auto handle = manager ? manager->Spawn("ui_duel_loading_screen") : nullptr;
        // Ends the routine without a loadOperation, and so Update doesn't bring in the main scene
        // over the battle. A missing or invalid handle falls through to the main scene.
        if (handle && handle->state() != Pemble::Unity::UI::UIResourceState::Invalid) co_return;
        VuLogger::LogError(kCategory, "[Bootstrap] The battle of the launch could not be loaded; going to the main scene instead");
    }
    LoadMainSceneHeld();
}

bool Bootstrap::LoadMainSceneHeld() {
    loadOperation = Engine::SceneManager::LoadSceneAsync(mainSceneToLoad);
    // The fallback is skipped when the configured scene already is "main", as that load has just
    // failed.
    if (!loadOperation && mainSceneToLoad != "main") {
        VuLogger::LogError(kCategory, "[Bootstrap] The scene \"" + mainSceneToLoad + "\" could not be loaded; loading \"main\" instead");
        loadOperation = Engine::SceneManager::LoadSceneAsync("main");
    }
    if (!loadOperation) {
        VuLogger::LogError(kCategory, "[Bootstrap] The main scene could not be loaded; the game stays on the launch screen");
        return false;
    }
    // Keeps the loaded scene from appearing on its own; ActivateScene lets it in later. On failure
    // above, loadOperation stays empty and Update has nothing to activate.
    loadOperation->SetAllowSceneActivation(false);
    return true;
}

// Started once by Update. It takes at least 0.1 s + 0.45 s = 0.55 s, plus however long the loader
// and the UI manager still need.
Engine::Routine Bootstrap::ActivateScene() {
    loadOperation->SetAllowSceneActivation(false);
    auto shortWait = Engine::WaitForSeconds(0.1f);
    co_yield shortWait;
    auto whileLoading = Engine::WaitWhile([] {
        auto* loader = HexlingLoader::Get();
        return loader && loader->isLoading();
    });
    co_yield whileLoading;
    // An idle loader isn't enough: the UI manager itself must have loaded before the main scene
    // comes in.
    auto untilUi = Engine::WaitUntil([] {
        auto manager = VuUIManager::Get();
        auto* loader = HexlingLoader::Get();
        return manager && loader && loader->IsLoaded(manager.get());
    });
    co_yield untilUi;
    SetTrigger("TransitionToGame");
    // Leaves the animation 0.45 s to run before the scene takes over.
    auto transitionWait = Engine::WaitForSeconds(0.45f);
    co_yield transitionWait;
    Hexling::Core::Analytics::VuAnalytics::shouldCollectRequests = false;
    loadOperation->SetAllowSceneActivation(true);
}

// ---- end ----

void Bootstrap::OnDestroy() {
    // Runs on the loader because this object is going away and can't carry a routine into the next
    // frame. Without a loader the completion event isn't sent.
    if (auto* loader = HexlingLoader::Get()) loader->StartCoroutine(SendLoadCompleteNextFrame(), "Bootstrap.SendLoadComplete");
    VuBaseMonoBehaviour::OnDestroy();
}

// Resumes after the controller's OnDestroy, so it must not use any of its members; it works with
// static calls and its own locals.
Engine::Routine Bootstrap::SendLoadCompleteNextFrame() {
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    const float seconds = Engine::Time::realtimeSinceStartup();
    VuLogger::Log(kCategory, "[Bootstrap] bootstrapCompleted after " + std::to_string(seconds) + " s, frame " + std::to_string(Engine::Time::frameCount()));
    VuEvents::DispatchEventWithNamedParameters(EVENT_BOOTSTRAP_COMPLETED, PARAM_SECONDS_SINCE_START, seconds);
}

}  // namespace Zeph
