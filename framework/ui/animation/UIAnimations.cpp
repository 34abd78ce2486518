/*
 * Animates UI objects along two routes. The entrance and exit animations keep only end values:
 * Animate copies them into a callback and passes it to FixedStepBlend, the coroutine that owns the
 * timing and feeds the callback a factor from 0 to 1. The components change their own object from
 * Update, or from a looping coroutine in the popup's case. Animation targets are held as
 * Engine::Ref and looked up at each use, since an object may be destroyed mid-animation.
 */
#include "ui/animation/UIAnimations.h"

#include <algorithm>
#include <cmath>

#include "core/math/VuRandomizer.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUILayer.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Pemble::Unity::UI {

float UIAnimationLab::HeightUnits() const {
    const auto* c = canvas.Get();
    const auto* rect = c ? c->rectTransform() : nullptr;
    return rect ? rect->rect().height : 0.0f;
}

float UIAnimationLab::WidthUnits() const {
    const auto* c = canvas.Get();
    const auto* rect = c ? c->rectTransform() : nullptr;
    return rect ? rect->rect().width : 0.0f;
}

namespace {

constexpr float kTwoPi = 2.0f * 3.1415927f;

Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) { return a + (b - a) * t; }

Engine::UI::CanvasGroup* GroupOf(Engine::RectTransform* rect) {
    return rect ? rect->sceneObject()->GetComponent<Engine::UI::CanvasGroup>() : nullptr;
}

// Steps once per fixed step until the duration has passed; `apply` gets the blend factor,
// and the last call is exactly 1.
template <class Apply>
Engine::Routine FixedStepBlend(Engine::Ref<Engine::RectTransform> target, float duration, Apply apply) {
    float elapsed = 0.0f;
    // With a duration of 0.25 and a fixed step of 0.02 the factors run 0, 0.08, 0.16 and so on to
    // 0.96 at elapsed 0.24; the next value, 0.26, ends the loop. A zero or negative duration skips
    // the loop and its division, so the target goes straight to the finish values.
    while (elapsed <= duration && duration > 0.0f) {
        if (!target.Get()) co_return;
        apply(std::clamp(elapsed / duration, 0.0f, 1.0f));
        elapsed += Engine::Time::fixedDeltaTime();
        auto step = Engine::WaitForFixedUpdate{};
        co_yield step;
    }
    // The loop can stop short of 1, as at 0.96 above; this call puts the target on its finish
    // values.
    if (target.Get()) apply(1.0f);
}

} // namespace

std::shared_ptr<UGUIFadeAnimation> UGUIFadeAnimation::FadeIn(float d) {
    auto a = std::make_shared<UGUIFadeAnimation>();
    a->startAlpha = 0.0f;
    a->finishAlpha = 1.0f;
    a->duration = d;
    return a;
}

std::shared_ptr<UGUIFadeAnimation> UGUIFadeAnimation::FadeOut(float d) {
    auto a = std::make_shared<UGUIFadeAnimation>();
    a->startAlpha = 1.0f;
    a->finishAlpha = 0.0f;
    a->duration = d;
    return a;
}

Engine::Routine UGUIFadeAnimation::Animate(Engine::RectTransform* rect) {
    Engine::Ref<Engine::UI::CanvasGroup> group(GroupOf(rect));
    // Copied so that the running blend doesn't depend on this animation object staying alive or
    // unchanged.
    const float from = startAlpha, to = finishAlpha;
    auto apply = [group, from, to](float p) {
        if (auto* g = group.Get()) g->alpha = from + (to - from) * p;
    };
    return FixedStepBlend(Engine::Ref<Engine::RectTransform>(rect), duration, apply);
}

std::shared_ptr<UGUIScaleAnimation> UGUIScaleAnimation::GrowIn(float d) {
    // The scale and alpha ends are the member defaults in the header. ShrinkOut spells out their
    // reverse, so changing those defaults alters this factory but not that one.
    auto a = std::make_shared<UGUIScaleAnimation>();
    a->duration = d;
    return a;
}

std::shared_ptr<UGUIScaleAnimation> UGUIScaleAnimation::ShrinkOut(float d) {
    auto a = std::make_shared<UGUIScaleAnimation>();
    a->startScale = Engine::Vector3{1, 1, 1};
    a->finishScale = Engine::Vector3{0.5f, 0.5f, 0.5f};
    a->startAlpha = 1.0f;
    a->finishAlpha = 0.0f;
    a->duration = d;
    return a;
}

Engine::Routine UGUIScaleAnimation::Animate(Engine::RectTransform* rect) {
    Engine::Ref<Engine::UI::CanvasGroup> group(GroupOf(rect));
    Engine::Ref<Engine::RectTransform> target(rect);
    const auto s0 = startScale, s1 = finishScale;
    const float a0 = startAlpha, a1 = finishAlpha;
    // Scale and alpha check their own targets, so an object without a CanvasGroup still scales,
    // just without the fade.
    auto apply = [group, target, s0, s1, a0, a1](float p) {
        if (auto* r = target.Get()) r->localScale = Lerp(s0, s1, p);
        if (auto* g = group.Get()) g->alpha = a0 + (a1 - a0) * p;
    };
    return FixedStepBlend(target, duration, apply);
}

namespace {
// Both directions use the entity's position at this moment plus an offset of one whole layer size.
// With a 1920 by 1080 top layer, anchor Left and an entity at x 100, falling in runs from x -1820
// to 100, and falling out from 100 to -1820. Moving the entity between this call and Animate
// doesn't change the path.
std::shared_ptr<UGUILerpAnimation> Fall(VuUIEntityInstance& entity, float duration, int anchor, bool isLocal, bool in) {
    // Climbs to the outermost layer, so the travel is measured on it and not on a nested one.
    VuUILayer* top = entity.parentLayer();
    while (top && top->parentLayer()) top = top->parentLayer();
    Engine::Vector2 size;
    if (top)
        if (auto* r = dynamic_cast<Engine::RectTransform*>(top->sceneObject()->transform())) size = r->size();
    Engine::Vector3 offset;
    switch (anchor) {
    case UIAnimationLab::Top: offset = {0, size.y, 0}; break;
    case UIAnimationLab::Bottom: offset = {0, -size.y, 0}; break;
    case UIAnimationLab::Left: offset = {-size.x, 0, 0}; break;
    case UIAnimationLab::Right: offset = {size.x, 0, 0}; break;
    default: break;
    }
    auto* t = entity.sceneObject()->transform();
    const Engine::Vector3 position = isLocal ? Pemble::Unity::VuRectTransformTools::GetLocalPosition(t) : t->position();
    auto a = std::make_shared<UGUILerpAnimation>();
    a->duration = duration;
    a->isLocalPosition = isLocal;
    a->fromLocation = in ? position + offset : position;
    a->toLocation = in ? position : position + offset;
    return a;
}
} // namespace

std::shared_ptr<UGUILerpAnimation> UGUILerpAnimation::FallIn(VuUIEntityInstance& entity, float d, int anchor, bool isLocal) {
    return Fall(entity, d, anchor, isLocal, true);
}

std::shared_ptr<UGUILerpAnimation> UGUILerpAnimation::FallOut(VuUIEntityInstance& entity, float d, int anchor, bool isLocal) {
    return Fall(entity, d, anchor, isLocal, false);
}

Engine::Routine UGUILerpAnimation::Animate(Engine::RectTransform* rect) {
    Engine::Ref<Engine::RectTransform> target(rect);
    const auto from = fromLocation, to = toLocation;
    const bool local = isLocalPosition;
    auto apply = [target, from, to, local](float p) {
        auto* r = target.Get();
        if (!r) return;
        if (local) {
            Pemble::Unity::VuRectTransformTools::SetLocalPosition(r, Lerp(from, to, p));
        } else {
            r->SetPosition(Lerp(from, to, p));
        }
    };
    return FixedStepBlend(target, duration, apply);
}

// Must be recorded before Update first overwrites the scale, because Detach puts this value back.
void ScalePulser::Awake() { originalScaleVector = transform()->localScale; }

void ScalePulser::Update() {
    const float t = scaleTime > 0.0f ? std::clamp(timeElapsed / scaleTime, 0.0f, 1.0f) : 0.0f;
    // Half the range, so the wave swings around the midpoint: with 0.5 and 1.5, h is 0.5 and m
    // stays between those two. Sine starts at the midpoint, 1.0, and peaks a quarter into the
    // cycle; cosine starts at the peak.
    const float h = std::fabs(scaleMaxMagnitude - scaleMinMagnitude) / 2.0f;
    const float wave = scaleMethod == ScaleMethod::sine ? std::sin(kTwoPi * t) : std::cos(kTwoPi * t);
    const float m = scaleMinMagnitude + h + h * wave;
    auto s = transform()->localScale;
    if (shouldScaleX) s.x = m;
    if (shouldScaleY) s.y = m;
    if (shouldScaleZ) s.z = m;
    transform()->localScale = s;
    timeElapsed += Engine::Time::deltaTime();
    // Subtracting instead of zeroing keeps the overshoot, so the wave doesn't jump when a cycle
    // ends.
    if (timeElapsed > scaleTime) timeElapsed -= scaleTime;
}

void ScalePulser::Detach() {
    transform()->localScale = originalScaleVector;
    Engine::Object::Destroy(this);
}

} // namespace Pemble::Unity::UI

void WaitPopupAnimation::Start() { StartCoroutine(Cycle()); }

Engine::Routine WaitPopupAnimation::Cycle() {
    while (true) {
        auto wait = Engine::WaitForSeconds(0.2f);
        co_yield wait;
        if (furballs.size() < 2) continue;
        // A snapshot is needed because the second loop overwrites sprites that later images still
        // have to receive.
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;
        for (const auto& f : furballs) sprites.push_back(f.Get() ? f->sprite() : nullptr);
        for (std::size_t i = 0; i < furballs.size(); ++i) {
            auto* image = furballs[i].Get();
            // Each image takes the sprite of the one before it and the first takes the last, so A,
            // B, C becomes C, A, B. Adding the size first keeps the unsigned index from wrapping
            // at i = 0.
            if (image) image->setSprite(sprites[(i + sprites.size() - 1) % sprites.size()]);
        }
    }
}

void TwinkleAlpha::Start() {
    if (!image) image = sceneObject()->GetComponent<Engine::UI::Graphic>();
    duration = static_cast<float>(Hexling::Core::Math::VuRandomizer::Range(minDuration, maxDuration));
    if (auto* g = image.Get()) {
        const float a = static_cast<float>(Hexling::Core::Math::VuRandomizer::Range(minStartingAlpha, maxStartingAlpha));
        auto c = g->color();
        c.a = a;
        g->setColor(c);
        // Sets the clock to match the drawn alpha so that fading in continues from it: alpha 0.4
        // with duration 2 gives 0.8, and 0.8 / 2 is 0.4 again.
        elapsedTime = a * duration;
    }
}

void TwinkleAlpha::Update() {
    auto* g = image.Get();
    if (!g) return;
    elapsedTime += Engine::Time::deltaTime();
    const float p = duration > 0.0f ? std::clamp(elapsedTime / duration, 0.0f, 1.0f) : 1.0f;
    auto c = g->color();
    c.a = isFadingIn ? p : 1.0f - p;
    g->setColor(c);
    // Start draws the duration once, so fading in and fading out take equally long.
    if (elapsedTime >= duration) {
        elapsedTime = 0.0f;
        isFadingIn = !isFadingIn;
    }
}

void UVSpriteAnimation::Start() { image = sceneObject()->GetComponent<Engine::UI::RawImage>(); }

void UVSpriteAnimation::Update() {
    auto* raw = image.Get();
    if (!raw) return;
    // The x coordinate alone triggers the reset, which returns both axes to 0. The step below
    // still runs in the same frame, so the window is drawn one step past the origin.
    if (raw->uvRect.x >= resetValues.x) raw->uvRect = Engine::Rect{0, 0, scale.x, scale.y};
    const float dt = Engine::Time::deltaTime();
    raw->uvRect = Engine::Rect{raw->uvRect.x + dt * speedX, raw->uvRect.y + dt * speedY, scale.x, scale.y};
    raw->SetVerticesDirty();
}

void UVSpriteAnimationRandom::Start() { image = sceneObject()->GetComponent<Engine::UI::RawImage>(); }

void UVSpriteAnimationRandom::Update() {
    auto* raw = image.Get();
    if (!raw) return;
    // Counts up before comparing, so with framesToSkip at 30 the window jumps on the 30th frame; a
    // value of 1 or less makes it jump on every frame.
    if (++currentFrame < framesToSkip) return;
    raw->uvRect = Engine::Rect{static_cast<float>(Hexling::Core::Math::VuRandomizer::Range(RangeX.x, RangeX.y)),
                               static_cast<float>(Hexling::Core::Math::VuRandomizer::Range(RangeY.x, RangeY.y)), scale.x, scale.y};
    raw->SetVerticesDirty();
    currentFrame = 0;
}

void AutoRotate::Update() {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) rect->localRotationZ += rotation.z;
}

void RawImageMovement::Update() {
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    if (!rect) return;
    const float T = Engine::Time::time();
    // Driven by absolute time, so objects with equal multipliers swing in step whenever they were
    // created. The position runs from -limits to +limits around the anchor, replacing any x or y
    // set elsewhere.
    if (moveHorizontal) rect->anchoredPosition.x = std::sin(T * speedMultiplier.x) * limits.x;
    if (moveVertical) rect->anchoredPosition.y = std::sin(T * speedMultiplier.y) * limits.y;
}
