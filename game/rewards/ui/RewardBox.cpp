/*
 * Plays one set of skeleton data twice: as a UI graphic that is seen, and as a transparent world
 * skeleton on a child object. Each bone of the world skeleton gets a follower object, whose
 * transform is copied from the bone on every LateUpdate.
 */
#include "rewards/ui/RewardBox.h"

#include <cmath>
#include <numbers>

#include "core/base/VuLogger.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"

namespace Zeph {

void RewardBox::Awake() {
    VuBaseMonoBehaviour::Awake();
    auto data = skeletonPath.empty() ? nullptr : Engine::SkeletonData::LoadResource(skeletonPath);
    if (!data) {
        Hexling::Core::VuLogger::LogError("Gacha", "[RewardBox] The box skeleton \"" + skeletonPath + "\" cannot be read; the box has no animation");
        // Returning here leaves m_world unset, so PlaceFollowers does nothing on later frames.
        return;
    }
    auto* graphic = GetComponent<Engine::SkeletonGraphic>();
    if (graphic == nullptr) graphic = sceneObject()->AddComponent<Engine::SkeletonGraphic>();
    graphic->scale = uiScale;
    graphic->raycastTarget = false;
    graphic->Initialize(data);
    m_graphic = graphic;

    auto* holder = Engine::SceneObject::Create(WORLD_CHILD, sceneObject());
    auto* world = holder->AddComponent<Engine::SkeletonAnimation>();
    world->scale = worldScale;
    // The world skeleton keeps time and events only: it draws fully transparent.
    world->material = Engine::Material::Create(Engine::Material::kDefaultShader);
    world->material->SetColor("_Color", Engine::Color{1, 1, 1, 0});
    world->Initialize(data);
    m_world = world;
    // Followers are created in the order of the data's bones, because PlaceFollowers pairs them
    // with the skeleton's bones by index.
    for (const auto& bone : data->bones) m_followers.emplace_back(Engine::SceneObject::Create(bone.name, holder));
    PlaceFollowers();
}

void RewardBox::LateUpdate() { PlaceFollowers(); }

void RewardBox::PlaceFollowers() {
    auto* world = m_world.Get();
    if (world == nullptr || !world->valid()) return;
    auto& bones = world->skeleton().bones();
    for (std::size_t i = 0; i < bones.size() && i < m_followers.size(); ++i) {
        auto* follower = m_followers[i].Get();
        if (follower == nullptr) continue;
        const auto& bone = bones[i];
        auto* t = follower->transform();
        t->localPosition = Engine::Vector3{bone.worldX * worldScale, bone.worldY * worldScale, 0.0f};
        // The columns (a, c) and (b, d) are the bone's x and y axes: their lengths give the scale
        // and the x axis gives the angle. With a = 0 and c = 2, the x scale is 2 and the rotation
        // 90 degrees.
        t->localScale = Engine::Vector3{std::hypot(bone.a, bone.c), std::hypot(bone.b, bone.d), 1.0f};
        t->localRotationZ = std::atan2(bone.c, bone.a) * 180.0f / std::numbers::pi_v<float>;
    }
}

}  // namespace Zeph
