#pragma once

#include "engine/object/Component.h"
#include "engine/scene/Math.h"

namespace Engine {

// Placement of a scene object relative to its parent. Every scene object has
// exactly one (a Transform or a RectTransform). The hierarchy itself lives on
// SceneObject; world values here walk it (translation and scale, rotation is
// kept as an angle about z and does not turn children in this headless engine).
class Transform : public Component {
public:
    std::uint32_t uiRoles() const override { return 0; }
    Transform() = default;

    Vector3 localPosition;
    Vector3 localScale = Vector3::one();
    float localRotationZ = 0.0f;                        // degrees

    Vector3 position() const;                           // world position
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;                         // world scale

    Transform* parent() const;                          // the parent object's transform, or null for a root
    Transform* Find(std::string_view path) const;       // a descendant by "a/b/c" names (inactive ones too)
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetParent(Transform* parent, bool worldPositionStays = true);
};

} // namespace Engine
