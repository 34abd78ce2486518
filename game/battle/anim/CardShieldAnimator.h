#pragma once
// CardShieldAnimator: the forcefield drawn over a battle card. Its texture drifts slowly one way,
// jerks for a moment in a random direction and drifts on (when the shield is a raw image); its
// colour fades in, pulses, flickers and fades out as the card's shield actions ask. It sits on
// the shield object of the battle's card widget, where the widget finds it as its ICardShield.
// Every colour step targets the image kind the shield is drawn with. Shut-offs started in one
// frame are staggered so that the shields go out one after another. Main thread only.
#include "cards/ui/CardUiSeams.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/ui/Image.h"

namespace Zeph {

class CardShieldAnimator final : public Hexling::Unity::VuBaseMonoBehaviour, public ICardShield {
public:
    enum class State : int {
        MoveLeftSlow = 0, MoveRightSlow = 1, MoveUpSlow = 2, MoveDownSlow = 3,
        MoveLeftFast = 4, MoveRightFast = 5, MoveUpFast = 6, MoveDownFast = 7, Stop = 8,
    };
    static constexpr int SHIELD_R = 15, SHIELD_G = 243, SHIELD_B = 255;
    static constexpr float SHIELD_ALPHA = 0.4f;
    static constexpr float SCALE_X = 2.4f, SCALE_Y = 2.1f, START_U = 0.25f, START_V = 0.48f;
    static constexpr int kTweenGroup = 11;

    Engine::Ref<Engine::UI::RawImage> mImage;   // the drifting graphic; the object's own when not set
    float mSpeedFast = 1.0f;
    float mSpeedSlow = 0.05f;
    Engine::Vector2 mResetValues{5.0f, 5.0f};
    Engine::Color mClearCol{1, 1, 1, 0};
    Engine::Color mShieldCol{1, 1, 1, 0.4f};
    float mCurrTimer = 2.0f;
    float mScaleX = SCALE_X, mScaleY = SCALE_Y;
    State mCurrState = State::MoveLeftSlow;

    // ICardShield, called by the card widget's shield actions.
    void StartActivation() override { StartActivationAnim(); }
    void StartPenetrated() override { StartPenetratedAnim(); }
    float StartFailure(float delay) override { return StartFailureAnim(delay); }
    float StartControlledShutoff() override { return StartControlledShutOffAnim(); }

    void StartActivationAnim();
    void StartPenetratedAnim();
    float StartFailureAnim(float startDelay);       // seconds until the shield is invisible
    float StartControlledShutOffAnim();             // seconds the shut-off takes
    void SetState(State state, float timer);
    void UpdateDrift(float deltaTime);
    void ResetShield();
    std::uint32_t colourTargets() const;            // the colour flag of the image kind the shield shows

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static int& staggerCounter();
    static int& staggerCounterLastFrame();
};

}  // namespace Zeph
