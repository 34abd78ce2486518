/*
 * Declares two families of UI motion. The IUGUIAnimation classes are plain parameter sets: a
 * static factory fills one in, and Animate turns it into a routine without changing the object, so
 * the same animation can be played again or on another rect. The MonoBehaviour classes need no
 * caller; their Start, Awake and Update hooks drive them, and their public fields are the settings
 * those hooks read.
 */
#pragma once
// Small UI animations.
//   UGUIFadeAnimation, UGUIScaleAnimation, UGUILerpAnimation   entrance and exit animations of entities,
//                                 stepped once per fixed step, ending exactly at their finish values
//   ScalePulser, WaitPopupAnimation, TwinkleAlpha, UVSpriteAnimation, UVSpriteAnimationRandom,
//   AutoRotate, RawImageMovement  components that animate their own object while it lives
// Random draws go through the system's randomizer. Main thread only.
#include <memory>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/scene/Math.h"
#include "engine/ui/Image.h"
#include "ui/animation/UIAnimationLab.h"
#include "ui/manager/IUGUIAnimation.h"

namespace Pemble::Unity::UI {

class VuUIEntityInstance;

class UGUIFadeAnimation : public IUGUIAnimation {
public:
    float startAlpha = 0.0f, finishAlpha = 1.0f, duration = 0.25f;
    static std::shared_ptr<UGUIFadeAnimation> FadeIn(float duration);
    static std::shared_ptr<UGUIFadeAnimation> FadeOut(float duration);
    Engine::Routine Animate(Engine::RectTransform* rectTransform) override;
};

class UGUIScaleAnimation : public IUGUIAnimation {
public:
    // These defaults are what GrowIn plays, since it sets nothing but the duration.
    Engine::Vector3 startScale{0.5f, 0.5f, 0.5f}, finishScale{1, 1, 1};
    float startAlpha = 0.0f, finishAlpha = 1.0f, duration = 0.25f;
    static std::shared_ptr<UGUIScaleAnimation> GrowIn(float duration);
    static std::shared_ptr<UGUIScaleAnimation> ShrinkOut(float duration);
    Engine::Routine Animate(Engine::RectTransform* rectTransform) override;
};

class UGUILerpAnimation : public IUGUIAnimation {
public:
    // Both are in the space isLocalPosition names, local or world; changing that flag after FallIn
    // or FallOut has filled them would make Animate apply them in the wrong space.
    Engine::Vector3 fromLocation, toLocation;
    float duration = 0.5f;
    bool isLocalPosition = true;
    static std::shared_ptr<UGUILerpAnimation> FallIn(VuUIEntityInstance& entity, float duration, int anchor, bool isLocal);
    static std::shared_ptr<UGUILerpAnimation> FallOut(VuUIEntityInstance& entity, float duration, int anchor, bool isLocal);
    Engine::Routine Animate(Engine::RectTransform* rectTransform) override;
};

class ScalePulser : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // Chooses where the pulse starts: sine at the middle of the range, cosine at its top.
    enum class ScaleMethod : std::int32_t { sine = 0, cosine = 1 };
    bool shouldScaleX = true, shouldScaleY = true, shouldScaleZ = false;
    float scaleTime = 1.0f, scaleMinMagnitude = 0.5f, scaleMaxMagnitude = 1.5f;
    ScaleMethod scaleMethod = ScaleMethod::sine;
    void Detach();                         // restores the recorded scale and removes the pulser
protected:
    void Awake() override;
    void Update() override;
private:
    Engine::Vector3 originalScaleVector;
    // Position within the current cycle in seconds; Update wraps it by scaleTime.
    float timeElapsed = 0.0f;
};

} // namespace Pemble::Unity::UI

class WaitPopupAnimation : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // The order matters, as sprites are passed from each entry to the next; an entry with no image
    // passes on a null sprite.
    std::vector<Engine::Ref<Engine::UI::Image>> furballs;
protected:
    void Start() override;
private:
    Engine::Routine Cycle();
};

class TwinkleAlpha : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Graphic> image;
    float minStartingAlpha = 0.0f, maxStartingAlpha = 1.0f, minDuration = 1.0f, maxDuration = 3.0f;
    // Working state and not settings: Start overwrites duration with a random draw, and
    // elapsedTime restarts at 0 on each change of direction.
    float duration = 0.0f, elapsedTime = 0.0f;
    bool isFadingIn = true;
protected:
    void Start() override;
    void Update() override;
};

class UVSpriteAnimation : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    float speedX = 0.0f, speedY = 0.0f;
    // Width and height of the uv window, rewritten each frame; a zero size shows no extent of the
    // texture, so this has to be set.
    Engine::Vector2 scale{0, 0};
    Engine::Vector2 resetValues{5, 5};
protected:
    void Start() override;
    void Update() override;
private:
    Engine::Ref<Engine::UI::RawImage> image;
};

class UVSpriteAnimationRandom : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Vector2 RangeX{0, 1}, RangeY{0, 1};
    // Counted in Update calls, not seconds, so the pace of the jumps follows the frame rate.
    int framesToSkip = 30;
    Engine::Vector2 scale{1, 1};
protected:
    void Start() override;
    void Update() override;
private:
    Engine::Ref<Engine::UI::RawImage> image;
    int currentFrame = 0;
};

class AutoRotate : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Vector3 rotation;              // degrees per frame
protected:
    void Update() override;
};

class RawImageMovement : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // limits is the largest distance from the anchor on each axis; speedMultiplier is in radians
    // per second, so 1 gives a full swing in about 6.28 seconds.
    Engine::Vector2 limits, speedMultiplier;
    bool moveHorizontal = true, moveVertical = true;
protected:
    void Update() override;
};
