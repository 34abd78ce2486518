/*
 * Runs the soft reset as one coroutine, started when the reset scene's object starts. It announces
 * the reset, waits, marks objects for destruction, shuts down the shared services in the same
 * frame, then fades the label and loads the launch scene. The list of destroyed objects both
 * prevents repeated destruction and supplies the logged count.
 */
#include "rules/reset/VuRividar.h"

#include "core/base/VuLogger.h"
#include "core/analytics/VuAnalytics.h"
#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuSingletonUtility.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"

#include "engine/frame/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/frame/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

ZEPH_REGISTER_COMPONENT(Pemble::Unity::VuRividar, "Pemble.Unity.VuRividar");
ZEPH_REGISTER_COMPONENT(Pemble::Unity::DestroyOnRivida, "Pemble.Unity.DestroyOnRivida");

namespace Pemble::Unity {

using Hexling::Core::VuLogger;

bool VuSceneTools::LoadScene(const std::string& name) { return Engine::SceneManager::LoadScene(name); }

std::shared_ptr<Engine::AsyncOperation> VuSceneTools::LoadSceneAsync(const std::string& name) {
    return Engine::SceneManager::LoadSceneAsync(name);
}

void VuRividar::RegisterResetScene(const std::string& launchScene) {
    // The scene name is captured by value because the callback outlives this call. Assigning
    // sceneToLoad after AddComponent is early enough, since Reset reads it only at its very end.
    // The label stays unset here, so the fade is then just a delay.
    Engine::SceneManager::RegisterScene(RESET_SCENE, [launchScene](Engine::Scene) {
        auto* rividar = Engine::SceneObject::Create("Rividar")->AddComponent<VuRividar>();
        rividar->sceneToLoad = launchScene;
    });
}

void VuRividar::Start() { StartCoroutine(Reset(), "VuRividar.Reset"); }

void VuRividar::DestroyOnce(Engine::SceneObject* object) {
    if (!object || object->destroyed()) return;
    // One object may carry several modules, or a module and the marker, and destruction takes
    // effect only at the end of the frame. The list therefore catches repeats that the destroyed()
    // check cannot see yet.
    const bool seen = std::any_of(m_destroyedObjects.begin(), m_destroyedObjects.end(),
                                  [object](const auto& ref) { return ref.Get() == object; });
    if (seen) return;
    m_destroyedObjects.emplace_back(object);
    Engine::Object::Destroy(object);
}

namespace {
// Seconds of game time this frame; real time while the game is paused (time scale 0).
float FrameSeconds() {
    // Both timed loops in Reset depend on this to make progress while the game is paused.
    return Engine::Time::timeScale() > 0 ? Engine::Time::deltaTime() : Engine::Time::unscaledDeltaTime();
}

void FadeLabel(const Engine::Ref<Engine::UI::Graphic>& label, float t) {
    if (auto* graphic = label.Get()) graphic->setColor({1, 1, 1, std::clamp(t, 0.0f, 1.0f)});
}
} // namespace

Engine::Routine VuRividar::Reset() {
    m_destroyedObjects.clear();
    Hexling::Core::VuEvents::DispatchEvent(RIVIDAR_RESET_GAME);

    float waited = 0;
    while (waited < 0.5f) {
        co_yield nullptr;
        waited += FrameSeconds();
    }

    // Modules first, then the marked objects and the loader: each object once. The
    // engine tears them down at the end of this frame, after the bus is empty.
    auto& runtime = Engine::Runtime::Get();
    const auto behaviours = runtime.FindObjectsOfType<Engine::Behaviour>();
    // Modules are recognised by interface, so all behaviours are fetched and cast. Inactive or
    // disabled ones are passed over here, as are inactive markers below.
    for (auto* behaviour : behaviours)
        if (behaviour->isActiveAndEnabled() && dynamic_cast<Hexling::Core::ILoadableModule*>(behaviour))
            DestroyOnce(behaviour->sceneObject());
    for (auto* marked : runtime.FindObjectsOfType<DestroyOnRivida>())
        if (marked->isActiveAndEnabled()) DestroyOnce(marked->sceneObject());
    // The old loader must not come up again beside the launch scene's new one.
    if (auto* loader = Hexling::Unity::HexlingLoader::Get()) DestroyOnce(loader->sceneObject());

    // There is no co_yield between the DestroyOnce calls and these shutdowns, which keeps them
    // ahead of the engine's teardown. A yield added in between would let objects be torn down
    // while the bus still has its listeners.
    Hexling::Core::VuEvents::Shutdown();
    Hexling::Core::Analytics::VuAnalytics::Shutdown();
    Hexling::Core::HexlingID::RemoveAllIDChangedListeners();
    VuLogger::Log(std::to_string(m_destroyedObjects.size()) + " objects destroyed");
    Hexling::Core::VuSingletonUtility::Purge();

    float t = 1.0f;
    FadeLabel(label, t);
    // Yielding here lets the frame end, so the marked objects are gone before the countdown
    // begins.
    co_yield Engine::WaitForEndOfFrame{};
    while (true) {
        t -= FrameSeconds();
        // With frames of 0.25 seconds, t runs 0.75, 0.5, 0.25, 0, and the fourth pass loads the
        // scene. Returning right away ensures that the load is requested once.
        if (t <= 0) {
            VuSceneTools::LoadScene(sceneToLoad);
            co_return;
        }
        FadeLabel(label, t);
        co_yield Engine::WaitForEndOfFrame{};
    }
}

} // namespace Pemble::Unity
