#pragma once
// Bootstrap: the start-up controller of the launch scene. While the module loader brings every
// service up it shows the splash, a loading tip that changes every 1.5 s and a loading bar.
// On "loader|LOADING_COMPLETE" it waits until nothing holds the transition, saves, then either
// enters a battle through the duel loading screen or loads the main scene with its activation
// held, and activates it once at least `minimumLoadTime` has passed, the loader is idle and the
// UI manager is loaded. One frame after the launch scene is gone it dispatches
// "bootstrapCompleted" with the seconds since start. The launch never hangs: a hold on the
// transition lasts at most `maximumTransitionHold` seconds of real time, and a main scene or a
// battle that cannot be loaded falls back to the main scene (or, without one, stays here) with
// a logged error. Lives on the launch scene; main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/AsyncOperation.h"
#include "engine/anim/Animator.h"
#include "engine/frame/Routine.h"
#include "engine/scene/RectTransform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
class Prototype;
}

namespace Zeph {

class Bootstrap final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_BOOTSTRAP_COMPLETED = "bootstrapCompleted";
    static constexpr const char* PARAM_SECONDS_SINCE_START = "secondsSinceStart";
    static constexpr const char* LOADERS_COMPLETE = "LoadersComplete";
    static constexpr const char* EVENT_BOOTSTRAP_TO_MISSION = "bootstrapToMission";
    static constexpr const char* PARAM_MISSION = "mission";
    static constexpr const char* PARAM_STORY = "story";
    static constexpr const char* EVENT_BOOTSTRAP_SET_CAN_TRANSITION = "bootstrapSetCanTransition";
    static constexpr const char* PARAM_CAN_TRANSITION = "canTransition";

    // Set in the launch scene.
    std::string mainSceneToLoad = "main";
    std::string duelScene = "Duel";
    std::optional<std::vector<std::shared_ptr<Engine::Prototype>>> blockers{std::vector<std::shared_ptr<Engine::Prototype>>{}};
    Engine::Ref<Engine::RectTransform> splashscreenPrefabContainer;
    Engine::Ref<Engine::RectTransform> splashscreenTipText;
    Engine::Ref<Engine::UI::Image> blankSplashImage;
    std::shared_ptr<Engine::Sprite> logoSprite;
    float lerpRate = 4.0f;
    Engine::Ref<Engine::UI::Text> downloadProgressLabel;
    float minimumLoadTime = 2.0f;
    float maximumTransitionHold = 30.0f;          // real seconds a held transition may last
    Engine::Ref<Engine::Animator> animator;

    // Run-time state.
    Engine::Ref<Engine::UI::Image> downloadProgressBar;
    bool loadingComplete = false;
    std::shared_ptr<Engine::AsyncOperation> loadOperation;
    std::optional<std::string> missionToLoad;
    std::optional<std::string> storyToLoad;
    bool canTransition = true;
    std::vector<std::string> tips;
    int tipIndex = 0;
    float tipTimeRemaining = 0.0f;
    bool isActivatingScene = false;
    bool hasFiredEvents = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void LoadTips();
    float GetLoadingProgress() const;
    void OnLoadingComplete();
    void OnBootstrapToMission(const Hexling::Core::EventParamsInfo& args);
    void OnSetCanTransition(const Hexling::Core::EventParamsInfo& args);
    static int getSDKInt() { return 0; }         // no Android system here

private:
    Engine::Routine LoadSplashscreen();
    void SetupSplashscreen(Engine::SceneObject& splashTemplate);
    Engine::Routine Transition();
    Engine::Routine ActivateScene();
    static Engine::Routine SendLoadCompleteNextFrame();
    bool LoadMainSceneHeld();
    void SetTrigger(const char* trigger);
};

}  // namespace Zeph
