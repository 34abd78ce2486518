#pragma once
// The soft reset: restarting the game without quitting.
//
// Loading the reset scene "Rivida" starts VuRividar, which announces
// "rividarResetGame" (every service still exists then), waits half a second,
// destroys every module object, every object marked DestroyOnRivida and the
// module loader's object, shuts down the event bus, analytics and identifier
// callbacks, disposes every plain singleton and module, fades its label for a
// second and loads the launch scene, which boots everything again from an
// empty state. While the time scale is 0 the waits run on real time, so a
// paused game still restarts.

#include "core/loader/VuBaseMonoBehaviour.h"

#include "engine/object/Ref.h"
#include "engine/frame/Routine.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
} // namespace Engine

namespace Pemble::Unity {

// Marks a scene object that is not a module but must not survive a reset.
class DestroyOnRivida : public Hexling::Unity::VuBaseMonoBehaviour {};

struct VuSceneTools {
    static bool LoadScene(const std::string& name);   // replaces the loaded scenes at once (kept objects survive)
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAsync(const std::string& name);
};

class VuRividar : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* RIVIDAR_RESET_GAME = "rividarResetGame";
    static constexpr const char* RESET_SCENE = "Rivida";

    std::string sceneToLoad = "Bootstrap";
    Engine::Ref<Engine::UI::Graphic> label;       // faded out during the last second, optional

    int destroyedCount() const { return static_cast<int>(m_destroyedObjects.size()); }

    // Registers the reset scene: one object with a VuRividar that loads `launchScene`.
    static void RegisterResetScene(const std::string& launchScene);

protected:
    void Start() override;

private:
    Engine::Routine Reset();
    void DestroyOnce(Engine::SceneObject* object);

    std::vector<Engine::Ref<Engine::SceneObject>> m_destroyedObjects;
};

} // namespace Pemble::Unity
