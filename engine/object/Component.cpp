/*
 * Reads through the owning scene object, if any.
 */
#include "engine/object/Component.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

Transform* Component::transform() const { return m_sceneObject ? m_sceneObject->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static because the caller receives a reference that must outlive this call.
    static const std::string none;
    return m_sceneObject ? m_sceneObject->tag() : none;
}

} // namespace Engine
