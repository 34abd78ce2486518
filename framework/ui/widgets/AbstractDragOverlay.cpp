/*
 * Animates a finger sprite between two world positions with nested coroutines, and looks up tagged
 * scene objects by index. DragLoop owns the lap and yields Stage for the timed sprite changes and
 * Move for the travel; with the default durations a lap takes about two seconds. Start and Stop
 * control the one loop handle and the finger's visibility.
 */
#include "ui/widgets/AbstractDragOverlay.h"

#include <algorithm>
#include <utility>

#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

Hexling::Core::Seam<ITaggedObjectSource>& TaggedObjects() {
    static Hexling::Core::Seam<ITaggedObjectSource> seam;
    return seam;
}

Engine::SceneObject* AbstractDragOverlay::FindTaggedObject(const std::string& tag, int index) {
    auto* source = TaggedObjects().get();
    if (!source) return nullptr;
    const auto objects = source->TaggedObjects(tag);
    const int count = static_cast<int>(objects.size());
    if (index >= 0) return index < count ? objects[static_cast<std::size_t>(index)] : nullptr;
    // With three objects, -1 gives element 2 and -3 gives element 0, while -4 finds nothing.
    if (-index <= count) return objects[static_cast<std::size_t>(count + index)];
    return nullptr;
}

void AbstractDragOverlay::StartDragAnimation() {
    // Stopping first keeps two loops from moving the same finger. It also hides the finger, so it
    // must come before the activation below.
    StopDragAnimation();
    if (auto* finger = lerpTransform.Get()) finger->sceneObject()->SetActive(true);
    m_loop = StartCoroutine(DragLoop());
}

void AbstractDragOverlay::StopDragAnimation() {
    if (m_loop) StopCoroutine(m_loop);
    m_loop = {};
    // The loop never ends by itself, so the flag is cleared here.
    isAnimatingDrag = false;
    if (auto* finger = lerpTransform.Get()) finger->sceneObject()->SetActive(false);
}

void AbstractDragOverlay::ShowSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (auto* image = fingerImage.Get(); image && sprite) image->setSprite(sprite);
}

Engine::Routine AbstractDragOverlay::DragLoop() {
    isAnimatingDrag = true;
    while (true) {
        if (auto* finger = lerpTransform.Get()) finger->SetPosition(startWorldPosition);
        auto released = Stage(startDuration * 0.5f, fingerSpriteReleased);
        co_yield std::move(released);
        auto pressed = Stage(startDuration * 0.5f, fingerSpritePressed);
        co_yield std::move(pressed);
        auto move = Move();
        co_yield std::move(move);
        auto finish = Stage(finishDuration, fingerSpriteReleased);
        co_yield std::move(finish);
        if (moveDuration <= 0.0f && startDuration <= 0.0f && finishDuration <= 0.0f) {
            auto frame = Engine::WaitForNextFrame{};   // nothing to wait for: one lap per frame, never a busy loop
            co_yield frame;
        }
    }
}

Engine::Routine AbstractDragOverlay::Stage(float duration, std::shared_ptr<Engine::Sprite> sprite) {
    // A stage without duration is skipped whole, so its sprite is not shown either.
    if (duration <= 0.0f) co_return;
    ShowSprite(sprite);
    auto wait = Engine::WaitForSeconds(duration);
    co_yield wait;
}

Engine::Routine AbstractDragOverlay::Move() {
    if (moveDuration <= 0.0f) co_return;
    ShowSprite(fingerSpritePressed);
    auto* finger = lerpTransform.Get();
    if (!finger) co_return;
    finger->SetPosition(startWorldPosition);
    float elapsed = 0.0f;
    while (elapsed < moveDuration) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::unscaledDeltaTime();
        // Fetched again after each wait, since the finger may have been destroyed while the
        // routine was suspended.
        finger = lerpTransform.Get();
        if (!finger) co_return;
        // A long frame can overshoot: 1.05 elapsed of 1.0 is held at 1, so the finger never passes
        // the stop position.
        const float t = std::min(elapsed / moveDuration, 1.0f);
        finger->SetPosition(startWorldPosition + (stopWorldPosition - startWorldPosition) * t);
    }
    finger->SetPosition(stopWorldPosition);
}

} // namespace Zeph
