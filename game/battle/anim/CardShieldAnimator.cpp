// The shield: reset, drift, and the colour sequences of activation, piercing, failure and
// controlled shut-off.
#include "battle/anim/CardShieldAnimator.h"

#include <memory>
#include <string>

#include "core/base/VuLogger.h"
#include "core/math/VuRandomizer.h"
#include "engine/frame/Time.h"
#include "ui/tween/GOTweaker.h"
#include "ui/tween/GOTweakerKinds.h"
#include "ui/tween/NumberUI.h"

namespace Zeph {

using Engine::Color;
using MoveStyle = GOTweaker::MoveStyle;

namespace {

// The colour comes in by value, so the caller's colour keeps its own alpha.
Color WithAlpha(Color colour, float alpha) {
    colour.a = alpha;
    return colour;
}

}  // namespace

// One counter serves all shields, because the stagger is worked out between different objects.
// Being function-local statics, both counters keep their values from one battle to the next.
int& CardShieldAnimator::staggerCounter() {
    static int counter = 0;
    return counter;
}

int& CardShieldAnimator::staggerCounterLastFrame() {
    // Starting at -1 makes the first shut-off count as a new frame, even in frame 0.
    static int frame = -1;
    return frame;
}

void CardShieldAnimator::Awake() {
    VuBaseMonoBehaviour::Awake();
    // An image that was set beforehand is kept. The result may stay null when the object has no
    // raw image, and colourTargets relies on that null to choose the plain-image flag.
    if (mImage.Get() == nullptr) mImage = Engine::Ref<Engine::UI::RawImage>(sceneObject()->GetComponent<Engine::UI::RawImage>());
}

void CardShieldAnimator::Start() {
    VuBaseMonoBehaviour::Start();
    ResetShield();
}

// A raw image takes the raw-image colour flag; the template's plain image the UI image's.
std::uint32_t CardShieldAnimator::colourTargets() const {
    return mImage.Get() != nullptr ? GOTweaker::SET_COLOR_FLAG_RAWIMAGE : GOTweaker::SET_COLOR_FLAG_UI_IMAGE;
}

void CardShieldAnimator::ResetShield() {
    // This sets the colours the tween steps read, but does not itself recolour the image. It has
    // to run before a sequence is built, or the steps would use whatever colours were left in the
    // members.
    mShieldCol = Color{SHIELD_R / 256.0f, SHIELD_G / 256.0f, SHIELD_B / 256.0f, SHIELD_ALPHA};
    // Clear is the shield colour at alpha 0, not transparent white, so a fade changes opacity
    // without shifting the tint.
    mClearCol = WithAlpha(mShieldCol, 0.0f);
    mScaleX = SCALE_X;
    mScaleY = SCALE_Y;
    if (auto* image = mImage.Get()) image->uvRect = {START_U, START_V, SCALE_X, SCALE_Y};
}

void CardShieldAnimator::SetState(State state, float timer) {
    if (state != mCurrState) mCurrState = state;
    // The timer restarts even when the state stays the same, so a repeated Stop extends the
    // standstill.
    mCurrTimer = timer;
}

void CardShieldAnimator::Update() { UpdateDrift(Engine::Time::deltaTime()); }

// Slow states 0 to 3 and fast states 4 to 7 list the directions in the same order, so adding or
// subtracting 4 changes speed and now % 4 gives the direction. Renumbering State would break both.
void CardShieldAnimator::UpdateDrift(float deltaTime) {
    mScaleX = SCALE_X;
    mScaleY = SCALE_Y;
    mCurrTimer -= deltaTime;
    const int state = static_cast<int>(mCurrState);
    if (mCurrTimer <= 0.0f) {
        if (state >= 0 && state <= 3) {
            // The remainder is 0 to 3, so the result is one of the fast states 4 to 7, held for
            // 0.3 seconds. At the default fast speed that moves the texture by about 0.3.
            SetState(static_cast<State>(4 + Hexling::Core::Math::VuRandomizer::Range(std::int32_t{0}, std::int32_t{100}) % 4), 0.3f);
        } else if (state >= 4 && state <= 7) {
            // The slow drift keeps the direction of the jerk: MoveUpFast (6) becomes MoveUpSlow
            // (2) for 3 to 6 seconds.
            SetState(static_cast<State>(state - 4), Hexling::Core::Math::VuRandomizer::Range(3.0f, 6.0f));
        } else if (mCurrState == State::Stop) {
            // With a timer of 0, the slow drift after a standstill lasts about one frame before
            // the next jerk is drawn.
            SetState(State::MoveLeftSlow, 0.0f);
        } else {
            Hexling::Core::VuLogger::LogError("Unexpected state " + std::to_string(state));
            SetState(State::MoveLeftSlow, 0.0f);
        }
    }
    auto* image = mImage.Get();
    const int now = static_cast<int>(mCurrState);
    // This check comes after the timer step, so a Stop still runs out and the states keep changing
    // when there is no raw image to move.
    if (image == nullptr || mCurrState == State::Stop) return;
    const float d = deltaTime * (now > 3 ? mSpeedFast : mSpeedSlow);
    auto rect = image->uvRect;
    // The restart is at offset 0,0, not at the START_U and START_V that ResetShield uses.
    if (rect.x >= mResetValues.x) rect = {0.0f, 0.0f, SCALE_X, SCALE_Y};
    switch (now % 4) {
        case 0: rect.x += d; break;   // left
        case 1: rect.x -= d; break;   // right
        case 2: rect.y += d; break;   // up
        default: rect.y -= d; break;  // down
    }
    image->uvRect = rect;
}

void CardShieldAnimator::StartActivationAnim() {
    ResetShield();
    auto* object = sceneObject();
    const auto flags = colourTargets();
    const auto mode = GOTweaker::ColorSetterMode::ColorAndAlpha;
    // The pulse queued below runs for 3000 seconds, so old tweaks must go first or they would
    // still be writing the same colour.
    GOTweaker::ClearAllTweaks(object, true);
    // The first step holds the shield invisible for a second, and the second fades it in to alpha
    // 0.4. Then it dips towards 0.3 and pulses between 0.3 and 0.5, at three seconds a bounce.
    GOTweaker::Sequence(object, kTweenGroup,
                        {std::make_shared<GOTweaker::GOTweakerLerpColour>(object, 1.0f, mClearCol, mClearCol, mode, flags, kTweenGroup),
                         std::make_shared<GOTweaker::GOTweakerLerpColour>(object, 1.0f, mClearCol, mShieldCol, mode, flags, kTweenGroup),
                         std::make_shared<GOTweaker::GOTweakerBounceColour>(object, 1.5f, 1, mShieldCol, WithAlpha(mShieldCol, SHIELD_ALPHA * 0.75f),
                                                                            MoveStyle::Linear, GOTweaker::ColorSetterMode::AlphaOnly, flags, kTweenGroup),
                         std::make_shared<GOTweaker::GOTweakerBounceColour>(object, 3000.0f, 1000, WithAlpha(mShieldCol, SHIELD_ALPHA * 0.75f),
                                                                            WithAlpha(mShieldCol, SHIELD_ALPHA * 1.25f), MoveStyle::Linear,
                                                                            GOTweaker::ColorSetterMode::AlphaOnly, flags, kTweenGroup)});
    SetState(State::Stop, 2.5f);
}

void CardShieldAnimator::StartPenetratedAnim() {
    // This ends the running pulse and queues no new colour step; only the texture's standstill
    // follows.
    GOTweaker::ClearAllTweaks(sceneObject(), true);
    SetState(State::Stop, 2.5f);
}

float CardShieldAnimator::StartFailureAnim(float startDelay) {
    ResetShield();
    const float fade = ZephVulmar::QuickTuner::Get<float>("fadeOut", 0.5f);
    auto* object = sceneObject();
    // The fade targets the image kind the shield is drawn with, as every other step does.
    const auto flags = colourTargets();
    const auto mode = GOTweaker::ColorSetterMode::ColorAndAlpha;
    GOTweaker::ClearAllTweaks(object, true);
    // The first step goes from the shield colour to itself, which serves as the wait for
    // startDelay. With a delay of 1 and a fade of 0.5, the return value is 1.5 while the texture
    // stands still for 3 seconds.
    GOTweaker::Sequence(object, kTweenGroup,
                        {std::make_shared<GOTweaker::GOTweakerLerpColour>(object, startDelay, mShieldCol, mShieldCol, mode, flags, kTweenGroup),
                         std::make_shared<GOTweaker::GOTweakerLerpColour>(object, fade, mShieldCol, mClearCol, mode, flags, kTweenGroup)});
    SetState(State::Stop, fade + 1.5f + startDelay);
    return fade + startDelay;
}

float CardShieldAnimator::StartControlledShutOffAnim() {
    const int frame = Engine::Time::frameCount();
    // The first shut-off in a frame gets counter 0, and each further one in that frame gets the
    // next number.
    if (staggerCounterLastFrame() == frame) {
        ++staggerCounter();
    } else {
        staggerCounterLastFrame() = frame;
        staggerCounter() = 0;
    }
    ResetShield();
    // The flicker count is odd and grows by two per shield: 7, 9, 11. At 0.1 seconds each, the
    // fades begin after 0.7, 0.9 and 1.1 seconds, and the returned times are 2.2, 2.4 and 2.6.
    const int n = 2 * staggerCounter() + 7;
    auto* object = sceneObject();
    const auto flags = colourTargets();
    const Color bright = WithAlpha(mShieldCol, 0.8f);
    GOTweaker::ClearAllTweaks(object, true);
    GOTweaker::Sequence(object, kTweenGroup,
                        {std::make_shared<GOTweaker::GOTweakerBounceColour>(object, static_cast<float>(n) * 0.1f, n, mShieldCol, bright, MoveStyle::Linear,
                                                                            GOTweaker::ColorSetterMode::AlphaOnly, flags, kTweenGroup),
                         std::make_shared<GOTweaker::GOTweakerLerpColour>(object, 1.0f, bright, mClearCol, GOTweaker::ColorSetterMode::ColorAndAlpha, flags,
                                                                          kTweenGroup)});
    const float seconds = static_cast<float>(n) * 0.1f + 1.5f;
    SetState(State::Stop, seconds);
    return seconds;
}

}  // namespace Zeph
