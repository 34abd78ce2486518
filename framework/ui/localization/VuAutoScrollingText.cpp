#include "ui/localization/VuAutoScrollingText.h"

#include <cmath>

#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Pemble::Unity::UI {

namespace {

// Reading a position back through the layout rounds; a difference below this is no movement.
constexpr float kSlack = 1e-3f;

} // namespace

Engine::Vector3 VuAutoScrollingText::localPosition() { return VuRectTransformTools::GetLocalPosition(transform()); }

void VuAutoScrollingText::SetLocalPosition(Engine::Vector3 local) { VuRectTransformTools::SetLocalPosition(transform(), local); }

void VuAutoScrollingText::Start() { initialPosition = localPosition(); }

void VuAutoScrollingText::Update() {
    auto* t = transform();
    // 1. Along the object's own up (or down) axis; its rotation is an angle about the view axis.
    const float radians = t->localRotationZ * 3.14159265f / 180.0f;
    const float step = speed * Engine::Time::deltaTime() * (upwards ? 1.0f : -1.0f);
    t->SetPosition(t->position() + Engine::Vector3{-std::sin(radians) * step, std::cos(radians) * step, 0.0f});

    // 2. The drawn rectangle's top and bottom.
    float top = t->position().y;
    float bottom = top;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(t)) {
        Engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        top = corners[1].y;
        bottom = corners[3].y;
    }

    // 3. Past the limit line: start over from the repeat position.
    if (auto* line = limit.Get()) {
        const float y = line->position().y;
        if ((upwards && bottom > y + offset) || (!upwards && top < y)) {
            SetLocalPosition(repeatPosition);
            isFirstScroll = false;
        }
    }

    // 4. Dragged back beyond where it starts: snap there and stop the scroll view.
    const Engine::Vector3 reference = isFirstScroll ? initialPosition : repeatPosition;
    const float localY = localPosition().y;
    if ((upwards && localY < reference.y - kSlack) || (!upwards && localY > reference.y + kSlack)) {
        SetLocalPosition(reference);
        if (auto* view = scrollRect.Get()) view->StopMovement();
    }

    // 5. Climbed back to the start height: the start is the snapping point again.
    if (upwards && localPosition().y >= initialPosition.y - kSlack) isFirstScroll = true;
}

} // namespace Pemble::Unity::UI
