#pragma once
// The scenes of the front end: what the launch scene holds besides the module loader (the kept
// UI root with its layers, the back key, the sequence manager, the start-up controller and its
// splash), and the main scene ("main", also reached as "Scenes/Main").
namespace Zeph {

struct FrontendScenes {
    static constexpr const char* kMainSceneName = "main";
    static constexpr const char* kMainSceneAlias = "Scenes/Main";
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    static constexpr int kScreensSortingOrder = 0;
    static constexpr int kShowcaseSortingOrder = 20;
    static constexpr int kTutorialSortingOrder = 10;
    static constexpr int kOverlaysSortingOrder = 30;       // the UI root's overlay layer, above tutorial and showcase
    static constexpr int kBlockerSortingOrder = 40;
    static constexpr int kSplashSortingOrder = 50;
    static constexpr int kPromptsSortingOrder = 60;        // the UI root's prompt layer: questions asked while the splash is up
    static constexpr int kSequenceManagerPriority = 600;   // after the profile's save load (500)

    static void BuildLaunchFrontEnd();   // inside the launch scene's builder
    static void BuildMainScene();
    static void RegisterMainScene();     // with the current runtime
};

}  // namespace Zeph
