#pragma once
// SkeletonAnimation: a skeleton in the world. Each frame it advances its
// animation state by the scaled frame time, poses the skeleton and draws each
// slot's attachment as an image (sprite by the attachment's image path, loaded
// through the resources) at the slot's bone, tinted by the slot colour and the
// skeleton colour. Skeleton units are art pixels; `scale` turns them into
// world units. Initialize again after changing the data.

#include <memory>
#include <string>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

class SkeletonAnimation : public WorldDrawable {
public:
    void Initialize(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const AnimationStateData> stateData = {}) {
        m_player.Initialize(std::move(data), std::move(stateData));
    }
    bool valid() const { return m_player.valid(); }
    Skeleton& skeleton() { return m_player.skeleton(); }
    AnimationState& state() { return m_player.state(); }
    float timeScale = 1.0f;
    std::string skeletonDataPath;               // the resources path the data came from, when known
    float scale = 0.01f;                        // world units per skeleton unit
    bool freeze = false;                        // keep the pose; time does not pass
    std::shared_ptr<Material> material;         // shared by whoever set it; null: the default ("_Color" multiplies)
    void Reinitialize() { m_player.Reinitialize(); }   // skeleton and state again from the same data

    void Advance(float seconds);                // what Update does with the frame's time
    void Update() override;
    void Draw(DrawList& list, const WorldView& view) const override;

private:
    SkeletonPlayer m_player;
};

} // namespace Engine
