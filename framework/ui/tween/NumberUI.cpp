/*
 * Plays a floating number's flight as a tween sequence that ends by calling the owner's completion
 * action, and drives a counter label through animator clips. Initialize sets the label and parent,
 * then hands over to PerformStyle, whose returned length becomes mDeathTime. Update measures
 * active time against that length and completes the widget itself if it is still there a few
 * frames later. The counter half shows the old value and the difference first, and the new value
 * only when the clip's event arrives.
 */
#include "ui/tween/NumberUI.h"

#include <sstream>

#include "core/base/VuLogger.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "engine/platform/Log.h"
#include "ui/tween/GOTweakerKinds.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Zeph {

using Engine::Vector3;
using MS = GOTweaker::MoveStyle;

namespace {

// Takes a long long so that a difference between two ints fits, such as 2147483647 - (-1) =
// 2147483648. Without a localizer the digits come out plain.
std::string FormatN0(long long value) {
    if (const auto& localizer = Hexling::Core::VuTextTools::localizer) return localizer->FormatInteger(value, "N0");
    return std::to_string(value);
}

} // namespace

void NumberUI::Initialize(int numberVal, Style style, Engine::RectTransform* copyFrom, Engine::RectTransform* newParent, float startDelay,
                          float duration, std::function<void()> completed) {
    // Finish the flight in progress first, with the action it was started with.
    GOTweaker::ClearAllTweaks(sceneObject(), true);
    mFrameCounter = 0;
    mWatchdogFired = false;
    mCompleted = std::move(completed);
    // Only logged: the flight still runs, and its last step skips an empty action.
    if (!mCompleted) Engine::Log::Error("NumberUI.Initialize called with completed=NULL");
    if (auto* label = numberText.Get()) label->setText(FormatN0(numberVal));
    mStyle = style;
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    if (copyFrom && rect) {
        // The widget joins copyFrom's own parent before the copy, so the copied rect values are
        // relative to the same parent.
        sceneObject()->SetParent(copyFrom->sceneObject()->parent(), false);
        rect->localPosition = Vector3{};
        Pemble::Unity::VuRectTransformTools::CopyRect(rect, copyFrom);
    }
    if (newParent) {
        Engine::SceneObject* parent = newParent->sceneObject();
        // A MovableCard child is preferred as parent, then a LastChild, which is first moved to
        // the end of its siblings; with neither, newParent itself is used.
        if (auto* movable = parent->FindChild("MovableCard")) {
            parent = movable;
        } else if (auto* last = parent->FindChild("LastChild")) {
            last->SetSiblingIndex(parent->childCount() - 1);
            parent = last;
        }
        sceneObject()->SetParent(parent, true);
        sceneObject()->SetSiblingIndex(parent->childCount() - 1);
    }
    // The position is read only after the last parent change, because the tween paths are offsets
    // from the local position under the final parent.
    mDeathTime = PerformStyle(mStyle, Pemble::Unity::VuRectTransformTools::GetLocalPosition(transform()), startDelay, duration);
}

float NumberUI::PerformStyle(Style style, Vector3 p, float startDelay, float duration) {
    auto* self = sceneObject();
    GOTweaker::ClearAllTweaksWithID(self, tweakID_Number, true);
    // The flight splits into a short quarter and a long three quarters: a duration of 2 gives S =
    // 0.5 and L = 1.5. The float-out styles play S first, the float-in styles L first.
    const float S = 0.25f * duration;
    const float L = 0.75f * duration;
    const Vector3 x{1, 0, 0};
    auto* gmr = GOTweaker::GetMovementResolver(self);
    auto move = [&](Vector3 a, Vector3 b, float d, MS s) {
        return std::make_shared<GOTweaker::GOTweakerMove>(gmr, a, b, d, true, s, "num", tweakID_Number);
    };
    auto scale = [&](float a, float b, float d, MS s) {
        return std::make_shared<GOTweaker::GOTweakerMoveScale>(self, Vector3{a, a, a}, Vector3{b, b, b}, d, s, tweakID_Number);
    };
    auto together = [&](std::vector<GOTweaker::Tween> members) {
        return std::make_shared<GOTweaker::GOTweakerParallel>(self, 0, tweakID_Number, std::move(members));
    };
    // The closure holds a Ref, so it does nothing once the widget is gone. It reads mCompleted
    // when it runs, so an action set during the flight through SetCompletedAction is the one
    // called.
    Engine::Ref<NumberUI> me(this);
    auto completion = std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(self, 0.0f, tweakID_Number, [me](Engine::SceneObject*) {
        if (auto* widget = me.Get(); widget && widget->mCompleted) widget->mCompleted();
    });
    std::vector<GOTweaker::Tween> steps;
    switch (style) {
    case Style::FloatOutLeft:
    case Style::GrowOutLeft: {
        const bool grow = style == Style::GrowOutLeft;
        steps.push_back(together({move(p, p - x * 120.0f, S, grow ? MS::Deceleration : MS::Deceleration2),
                                  scale(grow ? 1.0f : 2.0f, grow ? 2.0f : 1.0f, S, MS::Linear)}));
        // Each leg starts where the one before ended, here at 120 left of p, so the number does
        // not jump between tweens.
        steps.push_back(move(p - x * 120.0f, p - x * 125.0f, L, MS::Linear));
        break;
    }
    case Style::FloatInRight:
    case Style::FloatInLongRight: {
        const float a = style == Style::FloatInRight ? 120.0f : 240.0f;
        const float b = style == Style::FloatInRight ? 125.0f : 250.0f;
        // The scale's two halves fill exactly the L seconds of the slow drift beside them: with L
        // = 1.5 it grows from 0 to 2 in 0.75 and shrinks to 1 in another 0.75.
        auto grow = std::make_shared<GOTweaker::GOTweakerSequence>(
            self, tweakID_Number, std::vector<GOTweaker::Tween>{scale(0.0f, 2.0f, L / 2, MS::Deceleration2), scale(2.0f, 1.0f, L / 2, MS::Linear)});
        steps.push_back(together({grow, move(p - x * b, p - x * a, L, MS::Linear)}));
        steps.push_back(together({move(p - x * a, p, S, MS::Acceleration2), scale(1.0f, 2.0f, S, MS::Linear)}));
        break;
    }
    default:
        Hexling::Core::VuLogger::LogError("Unknown style " + std::to_string(static_cast<int>(style)));
        // A length of zero keeps the watchdog in Update from being armed, as mSecondsAlive is
        // never below it.
        return 0.0f;
    }
    steps.push_back(completion);
    GOTweaker::Sequence(self, tweakID_Number, std::move(steps));
    // The returned length leaves the delay out: OnEnable sets mSecondsAlive back to zero when the
    // object is activated, so the time measured starts with the visible flight.
    if (startDelay > 0.0f) {
        self->SetActive(false);
        GOTweaker::SetActiveInSeconds(self, startDelay, true, tweakID_Number);
    }
    return S + L;
}

// PrefabPool::Push calls this before it resets the object's position and scale, so no tween is
// left to overwrite them.
void NumberUI::OnEnterPool() { GOTweaker::ClearAllTweaks(sceneObject(), true); }

void NumberUI::OnEnable() { mSecondsAlive = 0.0f; }

void NumberUI::Complete() {
    if (mCompleted) {
        mCompleted();
    } else {
        Engine::Log::Error("mCompletes is NULL");
    }
}

void NumberUI::Update() {
    if (mFrameCounter > 0) {
        // Overdue: complete it once, so an owner that is slow to pool it is not told again every frame.
        if (mFrameCounter > 2 && !mWatchdogFired) {
            std::ostringstream hex;
            hex << std::uppercase << std::hex << sceneObject()->instanceId();
            Engine::Log::Error("NumberUI " + hex.str() + " has been alive too long for " + std::to_string(mFrameCounter) + " frames, on frame " +
                               std::to_string(Engine::Time::frameCount()));
            mWatchdogFired = true;
            Complete();
        }
        ++mFrameCounter;
    }
    if (mSecondsAlive < mDeathTime) {
        mSecondsAlive += Engine::Time::deltaTime();
        if (mSecondsAlive >= mDeathTime) mFrameCounter = 1;
    }
}

void NumberAnimator::SetNumberValue(int value) {
    if (value == currentNumberValue) return;
    PlayAnimation(value > currentNumberValue ? incrementAnimation : decrementAnimation, currentNumberValue, value);
    currentNumberValue = value;
}

// currentNumberValue takes the final value at once, while the label keeps the old one until
// OnAppliedDeltaToNumber. Going from 10 to 7 shows 10 with a delta of -3, then 7.
void NumberAnimator::PlayAnimation(const std::string& animationName, int startingValue, int finalValue) {
    currentNumberValue = finalValue;
    if (auto* label = regularNumberLabel.Get()) label->setText(FormatN0(startingValue));
    if (auto* label = deltaNumberLabel.Get()) label->setText(FormatN0(static_cast<long long>(finalValue) - startingValue));
    if (auto* animator = numberAnimator.Get()) animator->Play(animationName);
}

bool NumberAnimator::HandleAnimationEvent(const std::string& functionName, const Engine::AnimationEvent&) {
    if (functionName == "OnAppliedDeltaToNumber") {
        OnAppliedDeltaToNumber();
        return true;
    }
    if (functionName == "OnAnimationFinished") {
        OnAnimationFinished();
        return true;
    }
    return false;
}

Engine::Color NumberAnimator::currentNumberColor() const {
    // The colour compares with the initial value, not the previous one: starting from 5, a drop
    // from 8 to 6 still gives aboveInitialColor.
    if (currentNumberValue == initialNumberValue) return initialColor;
    return currentNumberValue > initialNumberValue ? aboveInitialColor : belowInitialColor;
}

void NumberAnimator::Initialize(int initialValue) {
    initialNumberValue = currentNumberValue = initialValue;
    if (auto* label = regularNumberLabel.Get()) {
        label->setText(FormatN0(initialValue));
        label->setColor(initialColor);
    }
}

void NumberAnimator::OnAppliedDeltaToNumber() {
    if (auto* label = regularNumberLabel.Get()) {
        label->setText(FormatN0(currentNumberValue));
        label->setColor(currentNumberColor());
    }
}

} // namespace Zeph

namespace ZephVulmar {

std::map<std::string, std::any>& QuickTuner::Vars() {
    // Built on first use, so Get and Set also work from the initialisers of other statics.
    static std::map<std::string, std::any> vars;
    return vars;
}

} // namespace ZephVulmar
