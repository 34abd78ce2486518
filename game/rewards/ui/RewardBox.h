#pragma once
// Zeph::RewardBox: the skeleton set-up of a reward box template. It reads the box's skeleton
// (our JSON format) and gives the object a drawn UI skeleton and, on a child "World", a world
// skeleton that is not seen (it carries the timing and the events) with one follower object per
// bone, named after the bone ("Cat_Card_1", …): the reveal finds the bones that carry its cards
// among them. The followers sit at the bones' positions in world units (the skeleton's units
// times `worldScale`), with the bones' scale and rotation, updated after every frame's animation.
// A box whose skeleton cannot be read logs it and stays without skeletons. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/object/Ref.h"

namespace Zeph {

class RewardBox final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* WORLD_CHILD = "World";

    // Authored with the box template.
    std::string skeletonPath;                    // resources path of the skeleton
    float uiScale = 1.0f;                        // canvas pixels per skeleton unit
    float worldScale = 0.01f;                    // world units per skeleton unit

    void Awake() override;
    void LateUpdate() override;

    Engine::SkeletonGraphic* graphic() const { return m_graphic.Get(); }
    Engine::SkeletonAnimation* world() const { return m_world.Get(); }

private:
    void PlaceFollowers();

    Engine::Ref<Engine::SkeletonGraphic> m_graphic;
    Engine::Ref<Engine::SkeletonAnimation> m_world;
    std::vector<Engine::Ref<Engine::SceneObject>> m_followers;   // by bone index
};

}  // namespace Zeph
