#pragma once
// More components developers place on objects of test scenes (operator tools only; none is
// used by the game's own code): the circle gizmo of an object, the skeletal-animation player
// of the debug GUI and the debug GUI's view of the content cache, which stores and reads
// assets by hand. Main thread only.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/object/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

namespace Zeph {

// The editor's drawing of an object's reach: a wire circle of `radius` and `points` spokes.
// The game has no scene view, so the shapes are made on request for whatever draws them.
class CircleGizmoDrawer : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    struct Line {
        Engine::Vector3 from;
        Engine::Vector3 to;
        Engine::Color color;
    };
    struct Gizmo {
        Engine::Vector3 centre;
        float radius = 0.0f;
        Engine::Color radiusColor;
        std::vector<Line> lines;
    };

    float radius = 5.0f;
    Engine::Color radiusColor = Engine::Color::white();
    int points = 4;
    float offset = -0.785398f;
    Engine::Color pointColor = Engine::Color::red();

    Gizmo OnDrawGizmos() const;
};

// Lists the animations of one skeleton and plays the one pressed in the debug GUI.
class SpineAnimTestTrigger : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::SceneObject> spineGO;

    const std::vector<std::string>& animationNames() const { return m_names; }

protected:
    void Awake() override;
    void OnGUI() override;

private:
    void Play(const std::string& name);

    Engine::Ref<Engine::SkeletonAnimation> m_skelAnim;
    Engine::Ref<Engine::SkeletonGraphic> m_skelGraph;
    std::vector<std::string> m_names;
};

}  // namespace Zeph

namespace Pemble::Unity::Sideloading {

// Three columns of the debug GUI over the content cache: the stored assets, a text asset to
// store and an asset to read back. The text fields are drawn with the style "textfield"; the
// fields below hold what they show.
class VuSideloadingCacheGUI : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* NOT_READY = "VuSideloadingCache is not ready";
    static constexpr const char* NOT_FOUND = "404: Not found";
    static constexpr const char* FAILED = "!ERROR!";

    std::string newAssetID = "(new asset id)";
    std::string newAssetValue = "(new asset value)";
    std::string requestedAssetID = "(requested asset id)";
    std::variant<std::string, std::shared_ptr<Engine::Texture>> requestedAssetValue = std::string();

    void StoreAsset();                              // the "Store Asset" button
    void RequestAsset();                            // the "Request Asset" button

protected:
    void OnGUI() override;

private:
    static bool Ready();
};

}  // namespace Pemble::Unity::Sideloading
