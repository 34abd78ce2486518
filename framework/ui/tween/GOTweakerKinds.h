/*
 * Declares the tween classes that GOTweaker runs, all built on GOTweakerUpdate and driven through
 * the same calls: Start sets the elapsed time, Update moves the tween on by a frame, IsFinished
 * reports the end, and Final puts the end result in place. Timed kinds hold a TweenClock, whose
 * overage tells how far the last frame ran past the end. ColourTweenBase and DelayedStepBase carry
 * what their families share, so a derived kind supplies little more than its own effect. Sequence
 * and Parallel hold other tweens and report a finish and an overage of their own, which lets them
 * stand wherever a single tween can.
 */
#pragma once
// The tween kinds of GOTweaker: what each changes every frame, when it
// finishes and what its final step puts in place. Progress is elapsed time
// over duration; a duration of 0 counts as done (progress 1), so no kind ever
// computes 0 / 0. Kinds that could never finish (a delayed action without an
// action, a growth with no jump) end at their first update with a warning.
#include <cmath>
#include <limits>

#include "engine/render/WorldDrawable.h"
#include "engine/scene/RectTransform.h"
#include "ui/tween/GOTweaker.h"

namespace Zeph {

// Writes a colour into one colour-bearing component, whole or by channel.
class GOTweaker::IColorSetter {
public:
    // Setters are held through pointers to this interface, so the destructor is virtual to let a
    // concrete setter be destroyed through its base.
    virtual ~IColorSetter() = default;
    virtual ColorSetterMode Mode() const = 0;
    // The mode is state kept by the setter, not an argument of SetColor, so it has to be set
    // before the colour it is meant to govern.
    virtual void SetMode(ColorSetterMode mode) = 0;
    virtual void SetColor(Engine::Color colour) = 0;
};

// The clock shared by the timed kinds.
struct TweenClock {
    // Advance never sets this. The owning tween must do so in its own Update or Final, which
    // leaves it free to decide what finishing means.
    bool mFinished = false;
    float mDuration = 0.0f;
    float mCurrentTime = 0.0f;
    // Negative while time remains, zero or more once the duration is reached. Only Advance writes
    // it, so a new mCurrentTime set through Start does not show here until the next Advance.
    float mOverageTime = 0.0f;
    // The result is not clamped. With a duration of 0.5 and 0.4 already elapsed, a frame of 0.25
    // gives a current time of 0.65, an overage of 0.15 and a progress of 1.3, so a caller that
    // interpolates must limit it to 1 or it will overshoot.
    float Advance(float deltaTime) {                        // the progress after this frame
        mCurrentTime += deltaTime;
        mOverageTime = mCurrentTime - mDuration;
        return Progress();
    }
    // The test is "greater than 0" and not "not equal to 0", so a negative duration also counts as
    // done instead of giving a negative progress.
    float Progress() const { return mDuration > 0.0f ? mCurrentTime / mDuration : 1.0f; }
};

class GOTweaker::GOTweakerMove : public GOTweakerUpdate {
public:
    GOTweakerMove(GOMovementResolver* resolver, Engine::Vector3 start, Engine::Vector3 end, float duration, bool local,
                  MoveStyle moveStyle, const std::string& moveName, int id);
    // Assigns the elapsed time and does not add to it, so a tween can begin partly done: started
    // at 0.15 with a duration of 0.3, a first frame of 0.03 brings it to 0.18, a progress of 0.6.
    // It leaves mFinished as it was, so it does not revive a finished tween.
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerMove"; }
    Engine::Vector3 mStartPos, mEndPos;
    bool mLocal;
    MoveStyle mMoveStyle;
private:
    TweenClock m;
};

// Unlike GOTweakerMove, this kind stores no end position, only the transform it is heading for.
// The end point can therefore shift while the tween runs, and progress alone does not determine
// where the object is.
class GOTweaker::GOTweakerChase : public GOTweakerUpdate {
public:
    GOTweakerChase(Engine::SceneObject* object, Engine::Vector3 startPos, Engine::Transform* target, float duration, bool local,
                   MoveStyle moveStyle, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerChase"; }
private:
    Engine::Vector3 mStartPos;
    Engine::Ref<Engine::Transform> mTargetTrans;
    bool mLocal;
    MoveStyle mMoveStyle;
    TweenClock m;
};

class GOTweaker::GOTweakerMoveScale : public GOTweakerUpdate {
public:
    GOTweakerMoveScale(Engine::SceneObject* object, Engine::Vector3 initial, Engine::Vector3 final, float duration, MoveStyle style, int id);
    // Declared here along with the deleted copies because the object may be tied to a record in
    // the store. A copy would leave two tweens laying claim to one record. Deleting the copies
    // also suppresses the implicit moves.
    ~GOTweakerMoveScale() override;
    GOTweakerMoveScale(const GOTweakerMoveScale&) = delete;
    GOTweakerMoveScale& operator=(const GOTweakerMoveScale&) = delete;
    // While the store steps it (mStoreSlot set) its clock lives in its record.
    void Start(float startTime) override;
    // Not answered inline from m as in the other timed kinds: while the store does the stepping, m
    // is not the current clock, so the time and finish calls must first settle which clock
    // applies.
    float GetOverageTime() override;
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override;
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerMoveScale"; }
private:
    // The store needs the private start, end, style and clock to step this tween without going
    // through Update.
    friend class TweenStore;
    Engine::Vector3 mStartScale, mFinalScale;
    MoveStyle mMoveStyle;
    TweenClock m;
};

// The one kind here that runs on neither a clock nor other tweens. Its progress is the running
// scale itself, changed by a jump per update, so how long it takes depends on the number of
// updates and not on a duration. Start and GetOverageTime are left as the base class has them.
class GOTweaker::GOTweakerGrowScale : public GOTweakerUpdate {
public:
    GOTweakerGrowScale(Engine::SceneObject* object, Engine::Vector3 initial, Engine::Vector3 final, float jumpAmount, int id);
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerGrowScale"; }
private:
    bool mFinished = false;
    Engine::Vector3 mCurrScale, mFinalScale;
    float mJumpAmount;
};

class GOTweaker::GOTweakerAdjustRect : public GOTweakerUpdate {
public:
    GOTweakerAdjustRect(Engine::SceneObject* object, float initialVal, float finalVal, RectVar var, float duration, MoveStyle style, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerAdjustRect"; }
private:
    // Takes the finished value, not a progress, so the frame steps and the final step can share
    // one way of writing the edge chosen by mRectVar.
    void SetEdge(float value);
    float mStartVal, mFinalVal;
    MoveStyle mMoveStyle;
    RectVar mRectVar;
    // Held as a RectTransform reference so that the component need not be looked up again each
    // frame.
    Engine::Ref<Engine::RectTransform> mRectTrans;
    TweenClock m;
};

// Interpolates a single number between mStartSAS and mEndSAS, and keeps the normal scale beside it
// as the fixed reference. Working from that stored scale, not from the object's current one, keeps
// the distortion of one frame from building on the last.
class GOTweaker::GOTweakerSquashAndStretch : public GOTweakerUpdate {
public:
    GOTweakerSquashAndStretch(Engine::SceneObject* object, Engine::Vector3 normal, float startSAS, float endSAS, float duration,
                              MoveStyle style, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerSquashAndStretch"; }
private:
    Engine::Vector3 mNormalScale;
    float mStartSAS, mEndSAS;
    MoveStyle mMoveStyle;
    TweenClock m;
};

// The colour kinds' shared part: targets looked up once, on first use.
class ColourTweenBase : public GOTweaker::GOTweakerUpdate {
public:
    // This class and DelayedStepBase sit in the namespace and not inside GOTweaker, so the
    // GOTweaker types they name must stay publicly accessible.
    ColourTweenBase(Engine::SceneObject* object, float duration, GOTweaker::ColorSetterMode mode, std::uint32_t flags, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    bool IsFinished() override { return m.mFinished; }
protected:
    // The common way out for the derived colour kinds: they work out a colour, and this hands it
    // to the targets.
    void Show(Engine::Color colour);
    GOTweaker::ColorSetterMode mMode;
    std::uint32_t mFlags;
    // Separate from an empty mColTargets on purpose: an object with no colour-bearing component
    // gives an empty list after the lookup too, and without this flag the search would be repeated
    // every frame.
    bool mHaveTargets = false;
    std::vector<std::shared_ptr<GOTweaker::IColorSetter>> mColTargets;
    TweenClock m;
};

class GOTweaker::GOTweakerPulseColour : public ColourTweenBase {
public:
    GOTweakerPulseColour(Engine::SceneObject* object, float duration, Engine::Color colour, ColorSetterMode mode, std::uint32_t flags, int id);
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerPulseColour"; }
private:
    Engine::Color mCol;
    // Not a constructor parameter, so it stays white unless the kind assigns it while running.
    Engine::Color mInitialColour = Engine::Color::white();
};

class GOTweaker::GOTweakerLerpColour : public ColourTweenBase {
public:
    GOTweakerLerpColour(Engine::SceneObject* object, float duration, Engine::Color col1, Engine::Color col2, ColorSetterMode mode,
                        std::uint32_t flags, int id);
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerLerpColour"; }
private:
    Engine::Color mCol1, mCol2;
};

class GOTweaker::GOTweakerBounceColour : public ColourTweenBase {
public:
    GOTweakerBounceColour(Engine::SceneObject* object, float duration, int numBounces, Engine::Color col1, Engine::Color col2,
                          MoveStyle moveStyle, ColorSetterMode mode, std::uint32_t flags, int id);
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerBounceColour"; }
private:
    Engine::Color mCol1, mCol2;
    MoveStyle mMoveStyle;
    // Declared last although the constructor takes it before the colours. Members are initialised
    // in declaration order, so no earlier member's initialiser may read it.
    int mNumBounces;
};

class GOTweaker::GOTweakerZRotate : public GOTweakerUpdate {
public:
    GOTweakerZRotate(float duration, float startAngle, float endAngle, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerZRotate"; }
private:
    float mStartAngle, mEndAngle;
    // NaN marks that no angle has been applied yet, which no real angle could do, 0 included. It
    // compares unequal even to itself, so it has to be tested with std::isnan, and a difference
    // taken from it would be NaN and spoil the rotation.
    float mPreviousAngle = std::numeric_limits<float>::quiet_NaN();
    TweenClock m;
};

class GOTweaker::GOTweakerOscillate : public GOTweakerUpdate {
public:
    GOTweakerOscillate(Engine::SceneObject* object, float duration, float startExtent, float numRotations, Engine::Vector3 startPos,
                       Engine::Vector3 offset, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerOscillate"; }
private:
    // Shared placement code that takes a phase and not a time, so the caller does the conversion
    // from the clock.
    void Apply(float phase, GOMovementResolver* resolver);
    float mNumRotations, mStartExtent;
    Engine::Vector3 mOffset, mStartPos;
    TweenClock m;
};

// The kinds that act once their delay has passed (activation, deactivation, destroy, wait).
class DelayedStepBase : public GOTweaker::GOTweakerUpdate {
public:
    DelayedStepBase(Engine::SceneObject* object, float duration, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
protected:
    // The hook for a kind's effect. The empty default lets a kind that merely passes time leave it
    // alone.
    virtual void Step() {}
    TweenClock m;
};

class GOTweaker::GOTweakerActivate : public DelayedStepBase {
public:
    using DelayedStepBase::DelayedStepBase;
    // Ending the tween early still applies the change, because Final runs the step without waiting
    // for the delay. It does not check mFinished either, so Step must tolerate being run twice.
    void Final(GOMovementResolver*) override { Step(); }
    const char* KindName() const override { return "GOTweakerActivate"; }
protected:
    void Step() override;
};

class GOTweaker::GOTweakerDeactivate : public DelayedStepBase {
public:
    using DelayedStepBase::DelayedStepBase;
    void Final(GOMovementResolver*) override { Step(); }
    const char* KindName() const override { return "GOTweakerDeactivate"; }
protected:
    void Step() override;
};

// Does not override Final, unlike activation, deactivation and the layer change, so a forced final
// step does not go through this class's Step.
class GOTweaker::GOTweakerDestroy : public DelayedStepBase {
public:
    using DelayedStepBase::DelayedStepBase;
    const char* KindName() const override { return "GOTweakerDestroy"; }
protected:
    void Step() override;
};

class GOTweaker::GOTweakerWait : public DelayedStepBase {
public:
    // Passes no object, since there is nothing to act on. Step stays the empty default, so the
    // sole effect is the time taken, including the overage left for whatever follows.
    GOTweakerWait(float duration, int id) : DelayedStepBase(nullptr, duration, id) {}
    const char* KindName() const override { return "GOTweakerWait"; }
};

class GOTweaker::GOTweakerActionInSeconds : public GOTweakerUpdate {
public:
    GOTweakerActionInSeconds(Engine::SceneObject* object, float duration, int id);
    void Start(float startTime) override { m.mCurrentTime = startTime; }
    float GetOverageTime() override { return m.mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return m.mFinished; }
    void Final(GOMovementResolver* resolver) override;
    // Virtual so that derived kinds replace the action and keep the timing of this class.
    virtual void PerformAction();
    const char* KindName() const override { return "GOTweakerActionInSeconds"; }
protected:
    // Kept apart from m.mFinished because acting and finishing can fall in different frames. It
    // also records that the action has run, so a later update or the final step can avoid running
    // it again.
    bool mActionDone = false;
    TweenClock m;
};

class GOTweaker::GOTweakerPerformActionInSeconds : public GOTweakerActionInSeconds {
public:
    GOTweakerPerformActionInSeconds(Engine::SceneObject* object, float duration, int id, std::function<void(Engine::SceneObject*)> action);
    void PerformAction() override;
    const char* KindName() const override { return "GOTweakerPerformActionInSeconds"; }
    // May be empty, and calling an empty std::function throws std::bad_function_call, so it has to
    // be tested before the call.
    std::function<void(Engine::SceneObject*)> action;
};

class GOTweaker::GOTweakerDeleteDataInSeconds : public GOTweakerActionInSeconds {
public:
    using GOTweakerActionInSeconds::GOTweakerActionInSeconds;
    void PerformAction() override;
    const char* KindName() const override { return "GOTweakerDeleteDataInSeconds"; }
};

class GOTweaker::GOTweakerChangeLayerInSeconds : public DelayedStepBase {
public:
    GOTweakerChangeLayerInSeconds(Engine::SceneObject* object, float duration, std::string layerName, int orderOffset, int id);
    void Final(GOMovementResolver*) override { Step(); }
    const char* KindName() const override { return "GOTweakerChangeLayerInSeconds"; }
protected:
    void Step() override;
private:
    std::string mLayerName;
    int mOrderOffset;
    // Keeps the drawables between uses. Something added to the object after the list is filled is
    // not in it until it is filled again.
    std::vector<Engine::Ref<Engine::WorldDrawable>> mRenderCache;
};

class GOTweaker::GOTweakerTriggerAnimInSeconds : public GOTweakerActionInSeconds {
public:
    GOTweakerTriggerAnimInSeconds(Engine::SceneObject* object, float duration, std::string animName, bool loop, std::string followUpAnim,
                                  std::function<void()> endOfAnimFunc, float blendTime, bool waitForAnimToFinish, int skelAnimIndex, int id);
    // Overridden as well as PerformAction because this kind may have to go on after its action:
    // the inherited clock covers the delay before the animation is triggered, not the time the
    // animation then plays.
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    void PerformAction() override;
    const char* KindName() const override { return "GOTweakerTriggerAnimInSeconds"; }
    std::string animName;
    bool loop;
    bool waitForAnimToFinish;
    float blendTime;
    // Extra time between triggering the animation and ending the tween. It starts at 0, meaning no
    // extension, and is not set through the constructor.
    float delayEndForSeconds = 0.0f;
    std::string followUpAnim;
    int skelAnimIndex;
    std::function<void()> endOfAnimFunc;
};

// Has no TweenClock or duration of its own, since its length comes from its members. Overage is
// what keeps the chain in time: if a member of 0.5 seconds ends a frame at 0.65, starting the next
// one at 0.15 loses nothing, while starting it at 0 would make the whole sequence drift later with
// each step.
class GOTweaker::GOTweakerSequence : public GOTweakerUpdate {
public:
    GOTweakerSequence(Engine::SceneObject* object, int id, std::vector<Tween> sequence);
    void Start(float startTime) override;
    float GetOverageTime() override { return mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerSequence"; }
private:
    bool mFinished = false;
    std::vector<Tween> mSequence;
    float mOverageTime = 0.0f;
};

class GOTweaker::GOTweakerParallel : public GOTweakerUpdate {
public:
    GOTweakerParallel(Engine::SceneObject* object, int finishedWhenNRemain, int id, std::vector<Tween> parallel);
    void Start(float startTime) override;
    float GetOverageTime() override { return mOverageTime; }
    void Update(float deltaTime, GOMovementResolver* resolver) override;
    bool IsFinished() override { return mFinished; }
    void Final(GOMovementResolver* resolver) override;
    const char* KindName() const override { return "GOTweakerParallel"; }
private:
    bool mFinished = false;
    // A count of members still running, not of those done. With three members, a value of 1 is met
    // once two have finished, and 0 requires all three.
    int mFinishedWhenNRemain;
    std::vector<Tween> mParallel;
    // A member's update can run arbitrary callbacks, and a change to mParallel during the walk
    // would invalidate iterators into it. Walking this separate list avoids that, and keeping it
    // as a field lets its storage be reused instead of allocated each frame.
    std::vector<Tween> mWalked;  // the members as a frame's walk began, kept for the next frames
    float mOverageTime = 0.0f;
};

} // namespace Zeph
