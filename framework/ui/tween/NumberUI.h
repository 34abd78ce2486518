#pragma once
// Number widgets:
//   NumberUI         a pooled floating number that flies along one of four tween paths next to a
//                    card's label and reports completion so its owner can pool it again; a
//                    watchdog completes a widget left flying past its time, once
//   NumberPool       the pool of number widgets
//   NumberAnimator   a counter label that animates increments and decrements and colours its value
//   QuickTuner       a process-wide table of named tuning values with defaults
// Re-initialising a flying widget completes the old flight with the old action. Main thread only.
#include <any>
#include <functional>
#include <map>
#include <string>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/PrefabPool.h"

namespace Zeph {

class NumberUI : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    enum class Style : std::int32_t { None = 0, FloatOutLeft = 1, FloatInRight = 2, FloatInLongRight = 3, GrowOutLeft = 4 };
    static constexpr int tweakID_Number = 6;

    Engine::Ref<Engine::UI::Text> numberText;

    void Initialize(int numberVal, Style style, Engine::RectTransform* copyFrom, Engine::RectTransform* newParent, float startDelay,
                    float duration, std::function<void()> completed);
    float PerformStyle(Style style, Engine::Vector3 localPosition, float startDelay, float duration);   // the flight's length
    void SetCompletedAction(std::function<void()> action) { mCompleted = std::move(action); }
    void OnEnterPool();
    float deathTime() const { return mDeathTime; }
    Style style() const { return mStyle; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Complete();
    Style mStyle = Style::None;
    std::function<void()> mCompleted;
    float mSecondsAlive = 0.0f;
    float mDeathTime = 0.0f;
    int mFrameCounter = 0;
    bool mWatchdogFired = false;
};

// The counter label's increment and decrement animations call OnAppliedDeltaToNumber (and
// OnAnimationFinished) through animation events on the animator's object.
class NumberAnimator : public Hexling::Unity::VuBaseMonoBehaviour, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<Engine::UI::Text> regularNumberLabel;
    Engine::Ref<Engine::UI::Text> deltaNumberLabel;
    Engine::Ref<Engine::Animator> numberAnimator;
    std::string decrementAnimation = "DecrementToLeft";
    std::string incrementAnimation = "IncrementToRight";
    Engine::Color aboveInitialColor{57.0f / 255.0f, 1.0f, 0.0f, 1.0f};
    Engine::Color initialColor = Engine::Color::white();
    Engine::Color belowInitialColor = Engine::Color::red();
    int initialNumberValue = 0;
    int currentNumberValue = 0;

    int numberValue() const { return currentNumberValue; }
    void SetNumberValue(int value);
    void PlayAnimation(const std::string& animationName, int startingValue, int finalValue);
    Engine::Color currentNumberColor() const;
    void Initialize(int initialValue);
    void OnAppliedDeltaToNumber();
    void OnAnimationFinished() {}
    bool HandleAnimationEvent(const std::string& functionName, const Engine::AnimationEvent& event) override;
};

} // namespace Zeph

class NumberPool : public PrefabPool<NumberPool, Zeph::NumberUI> {};

namespace ZephVulmar {

class QuickTuner {
public:
    template <class T>
    static T Get(const std::string& varName, T defaultValue) {
        auto& vars = Vars();
        if (auto it = vars.find(varName); it != vars.end()) return std::any_cast<T>(it->second);   // another type throws
        vars[varName] = defaultValue;
        return defaultValue;
    }
    template <class T>
    static void Set(const std::string& varName, T newValue) { Vars()[varName] = std::move(newValue); }
    static std::map<std::string, std::any>& Vars();
};

} // namespace ZephVulmar
