// The tween kinds and their factories.
//   Movement        move, chase, rotate, oscillate (through the resolver)
//   Scale and rect  move-scale, grow, squash and stretch, rect edges
//   Colour          setters, pulse, lerp, bounce, direct colouring
//   Steps           activation, deactivation, destroy, wait, delayed actions
//   Groups          sequence, parallel
//   Factories
#include "ui/tween/GOTweakerKinds.h"
#include "ui/tween/TweenStore.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/animation/SpineTools.h"
#include "ui/widgets/VuRectTransformTools.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector3;
using MoveStyle = GOTweaker::MoveStyle;

namespace {

// Neither Lerp limits t: a value outside 0 to 1 runs past the end points, so callers clamp the
// progress or set it to 1 themselves before they blend. The colour form blends alpha with the
// other channels.
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Maps a CurrentPos style to the easing it stands for, so CurrentPos_AccAndDec (8) becomes
// AccAndDec (5). Plain styles, Instant among them, come back unchanged, which makes a second call
// harmless.
MoveStyle PlainStyle(MoveStyle style) {
    switch (style) {
    case MoveStyle::CurrentPos_Linear: return MoveStyle::Linear;
    case MoveStyle::CurrentPos_AccAndDec: return MoveStyle::AccAndDec;
    case MoveStyle::CurrentPos_Acceleration: return MoveStyle::Acceleration;
    case MoveStyle::CurrentPos_Acceleration2: return MoveStyle::Acceleration2;
    case MoveStyle::CurrentPos_Deceleration: return MoveStyle::Deceleration;
    case MoveStyle::CurrentPos_Deceleration2: return MoveStyle::Deceleration2;
    default: return style;
    }
}

// Relies on the enum keeping the CurrentPos styles together at 7 to 12, just after Instant (6). A
// new one needs a number inside this range and its own case in PlainStyle; without the case
// GOTweakerMove would read the position anew on each update.
bool IsCurrentPosStyle(MoveStyle style) { return static_cast<int>(style) >= 7 && static_cast<int>(style) <= 12; }

} // namespace

// --- movement ------------------------------------------------------------------------------

GOTweaker::GOTweakerMove::GOTweakerMove(GOMovementResolver* resolver, Vector3 start, Vector3 end, float duration, bool local,
                                        MoveStyle moveStyle, const std::string&, int id)
    : GOTweakerUpdate(id), mStartPos(start), mEndPos(end), mLocal(local), mMoveStyle(moveStyle) {
    // The constructor tells the resolver the start position at once, before the first Update. GO
    // stays unset, because this kind acts through the resolver that Update and Final receive.
    m.mDuration = duration;
    if (resolver) resolver->Init(start, local, id);
}

void GOTweaker::GOTweakerMove::Update(float deltaTime, GOMovementResolver* resolver) {
    // A CurrentPos style takes its start from where the object stands at the first update, not
    // from the start given at creation, so a delayed or queued move begins without a jump. With no
    // resolver or no object the given start is kept.
    if (IsCurrentPosStyle(mMoveStyle)) {
        if (auto* go = resolver ? resolver->GO() : nullptr)
            mStartPos = mLocal ? Pemble::Unity::VuRectTransformTools::GetLocalPosition(go->transform()) : go->transform()->position();
        // Changing the style to its plain form makes the capture above happen once. Left as it
        // was, the start would follow the moving object and the path would be measured from a new
        // place each frame.
        mMoveStyle = PlainStyle(mMoveStyle);
    }
    float progress = m.Advance(deltaTime);
    // Instant ends on its first update whatever the duration. Progress is set to exactly 1 so that
    // a long last frame cannot carry the blend beyond mEndPos.
    if (mMoveStyle == MoveStyle::Instant || progress >= 1.0f) {
        m.mFinished = true;
        progress = 1.0f;
    }
    if (resolver) resolver->SetPos(Lerp(mStartPos, mEndPos, AdjustExtent(progress, mMoveStyle)), mLocal, ID, false);
}

void GOTweaker::GOTweakerMove::Final(GOMovementResolver* resolver) {
    // Places the object on mEndPos itself, free of easing and rounding, and passes true where the
    // updates pass false. When finals run after an early clear, this is also what takes the object
    // to its destination.
    if (resolver) resolver->SetPos(mEndPos, mLocal, ID, true);
}

GOTweaker::GOTweakerChase::GOTweakerChase(SceneObject*, Vector3 startPos, Engine::Transform* target, float duration, bool local,
                                          MoveStyle moveStyle, int id)
    : GOTweakerUpdate(id), mStartPos(startPos), mTargetTrans(target), mLocal(local), mMoveStyle(moveStyle) {
    m.mDuration = duration;
}

// The end point is read from the target on each update, so the path bends as the target moves
// while mStartPos stays fixed. If the target is gone no position is set, but the time still
// advances and the tween can finish.
void GOTweaker::GOTweakerChase::Update(float deltaTime, GOMovementResolver* resolver) {
    float progress = m.Advance(deltaTime);
    if (mMoveStyle == MoveStyle::Instant || progress >= 1.0f) {
        m.mFinished = true;
        progress = 1.0f;
    }
    auto* target = mTargetTrans.Get();
    if (resolver && target) resolver->SetPos(Lerp(mStartPos, target->position(), AdjustExtent(progress, mMoveStyle)), mLocal, ID, false);
}

void GOTweaker::GOTweakerChase::Final(GOMovementResolver* resolver) {
    // Uses the target's position at this moment, which may differ from the one the last update
    // saw. A target that no longer exists leaves the object where it is.
    if (auto* target = mTargetTrans.Get(); resolver && target) resolver->SetPos(target->position(), mLocal, ID, true);
}

GOTweaker::GOTweakerZRotate::GOTweakerZRotate(float duration, float startAngle, float endAngle, int id)
    : GOTweakerUpdate(id), mStartAngle(startAngle), mEndAngle(endAngle) {
    m.mDuration = duration;
}

// Rotation is handed over as increments, so it can add up with other rotation of the same object.
// Each update adds the difference between the wanted angle and the one reached last time, which
// mPreviousAngle remembers.
void GOTweaker::GOTweakerZRotate::Update(float deltaTime, GOMovementResolver* resolver) {
    if (!resolver) return;
    // NaN marks a tween that has not run yet. The first increment is measured from the object's
    // real angle: standing at 30 with a wanted angle of 0, it adds -30, and the later ones only
    // add the progress made since.
    if (std::isnan(mPreviousAngle)) mPreviousAngle = resolver->GetEulerRot().z;
    m.Advance(deltaTime);
    float angle;
    // The end test is strict, so a time equal to the duration takes one more update to finish. The
    // zero duration test comes before Progress is asked for, so no fraction of an empty duration
    // is needed.
    if (m.mCurrentTime > m.mDuration || m.mDuration <= 0.0f) {
        m.mFinished = true;
        angle = mEndAngle;
    } else {
        angle = mStartAngle + Clamp01(m.Progress()) * (mEndAngle - mStartAngle);
    }
    resolver->AddEulerRot(Vector3{0.0f, 0.0f, angle - mPreviousAngle});
    mPreviousAngle = angle;
}

void GOTweaker::GOTweakerZRotate::Final(GOMovementResolver* resolver) {
    if (!resolver) return;
    // Never updated: the increments start from where the object stands now, never from NaN.
    if (std::isnan(mPreviousAngle)) mPreviousAngle = resolver->GetEulerRot().z;
    // After a finished Update this adds zero, since mPreviousAngle already equals mEndAngle. When
    // the tween is cleared early with finals it adds all the rotation still to go.
    resolver->AddEulerRot(Vector3{0.0f, 0.0f, mEndAngle - mPreviousAngle});
    mPreviousAngle = mEndAngle;
}

GOTweaker::GOTweakerOscillate::GOTweakerOscillate(SceneObject*, float duration, float startExtent, float numRotations, Vector3 startPos,
                                                  Vector3 offset, int id)
    : GOTweakerUpdate(id), mNumRotations(numRotations), mStartExtent(startExtent), mOffset(offset), mStartPos(startPos) {
    m.mDuration = duration;
}

// Turns a phase counted in whole turns into an offset along mOffset. With mStartExtent 0, a phase
// of 0.25 gives a sine of 1 and the full offset, 0.5 gives about none, and 0.75 gives the full
// offset the other way.
void GOTweaker::GOTweakerOscillate::Apply(float phase, GOMovementResolver* resolver) {
    if (!resolver) return;
    constexpr float pi = 3.1415927f;
    const float a = std::sin((mStartExtent + phase) * pi * 2.0f);
    // The start position cancels out, so what goes to the resolver is a displacement and not a
    // place. That lets the swing ride on top of a move that sets the position.
    resolver->AddOffset((mStartPos + mOffset * a) - mStartPos);
}

void GOTweaker::GOTweakerOscillate::Update(float deltaTime, GOMovementResolver* resolver) {
    m.Advance(deltaTime);
    float phase;
    if (m.mCurrentTime > m.mDuration || m.mDuration <= 0.0f) {
        m.mFinished = true;
        // The last phase is the full number of turns, so a whole number of them ends at the same
        // point of the wave where the swing began.
        phase = mNumRotations;
    } else {
        phase = Clamp01(m.Progress()) * mNumRotations;
    }
    Apply(phase, resolver);
}

void GOTweaker::GOTweakerOscillate::Final(GOMovementResolver* resolver) { Apply(mNumRotations, resolver); }

// --- scale and rect ------------------------------------------------------------------------------

GOTweaker::GOTweakerMoveScale::GOTweakerMoveScale(SceneObject* object, Vector3 initial, Vector3 final, float duration, MoveStyle style, int id)
    : GOTweakerUpdate(id), mStartScale(initial), mFinalScale(final), mMoveStyle(style) {
    GO = object;
    m.mDuration = duration;
    // The start scale is written at creation, so the object does not show its old scale until the
    // first step. The same holds for the other scale kinds and the rect edges below.
    if (object) object->transform()->localScale = initial;
}

// While mStoreSlot is 0 or more a record in the store belongs to this tween, so the store is told
// before the tween goes away.
GOTweaker::GOTweakerMoveScale::~GOTweakerMoveScale() { TweenStore::Forget(*this); }

// While the tween is stored, its time, overage and finished flag live in the record and the
// members of m are not consulted. Start, GetOverageTime, IsFinished and Update each pick the side
// by mStoreSlot; a new piece of timing state has to follow the same split.
void GOTweaker::GOTweakerMoveScale::Start(float startTime) {
    if (mStoreSlot >= 0) {
        TweenStore::At(mStoreSlot).elapsed = startTime;
    } else {
        m.mCurrentTime = startTime;
    }
}

float GOTweaker::GOTweakerMoveScale::GetOverageTime() { return mStoreSlot >= 0 ? TweenStore::At(mStoreSlot).overage : m.mOverageTime; }

bool GOTweaker::GOTweakerMoveScale::IsFinished() { return mStoreSlot >= 0 ? TweenStore::At(mStoreSlot).finished : m.mFinished; }

void GOTweaker::GOTweakerMoveScale::Update(float deltaTime, GOMovementResolver*) {
    if (mStoreSlot >= 0) {   // stepped out of its turn: the record is its clock
        TweenStore::Step(TweenStore::At(mStoreSlot), deltaTime);
        return;
    }
    // This path runs for a tween without a record. Progress is clamped before easing, so a frame
    // longer than the time left still lands on the end of the curve.
    const float progress = Clamp01(m.Advance(deltaTime));
    if (auto* go = GO.Get()) go->transform()->localScale = Lerp(mStartScale, mFinalScale, AdjustExtent(progress, mMoveStyle));
    // Reaching the duration exactly is enough here, unlike the rotation and oscillation tweens,
    // which must pass it.
    if (m.mCurrentTime >= m.mDuration) m.mFinished = true;
}

void GOTweaker::GOTweakerMoveScale::Final(GOMovementResolver*) {
    if (auto* go = GO.Get()) go->transform()->localScale = mFinalScale;
}

GOTweaker::GOTweakerGrowScale::GOTweakerGrowScale(SceneObject* object, Vector3 initial, Vector3 final, float jumpAmount, int id)
    : GOTweakerUpdate(id), mCurrScale(initial), mFinalScale(final), mJumpAmount(jumpAmount) {
    GO = object;
    if (object) object->transform()->localScale = initial;
}

// There is no duration: each update closes a share of the gap that remains, so the growth starts
// fast and slows down near the target. The running value is kept in mCurrScale, so a scale written
// by other code in between is overwritten.
void GOTweaker::GOTweakerGrowScale::Update(float deltaTime, GOMovementResolver*) {
    if (mJumpAmount <= 0.0f) {
        // It would never approach its target: end now, the final step sets the scale.
        Engine::Log::Warning("GOTweakerGrowScale with a jump amount of " + std::to_string(mJumpAmount) + " can never finish; ending it");
        mFinished = true;
        return;
    }
    // A jump amount of 0.5 with a frame of 0.02 s gives k = 0.1, so growth from 0 to 1 goes 0.1,
    // then 0.19. The clamp keeps a long frame from overshooting: 0.5 s would give 2.5 and is cut
    // to 1, which lands on the target.
    const float k = std::clamp(mJumpAmount * deltaTime * 10.0f, 0.0f, 1.0f);
    mCurrScale = mCurrScale + (mFinalScale - mCurrScale) * k;
    if (auto* go = GO.Get()) go->transform()->localScale = mCurrScale;
    const Vector3 d = mCurrScale - mFinalScale;
    // An approach by shares never quite arrives, so a distance below 0.01 (squared, 1e-4) counts
    // as done and Final closes the rest.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-4f) mFinished = true;
}

void GOTweaker::GOTweakerGrowScale::Final(GOMovementResolver*) {
    if (auto* go = GO.Get()) go->transform()->localScale = mFinalScale;
}

GOTweaker::GOTweakerAdjustRect::GOTweakerAdjustRect(SceneObject* object, float initialVal, float finalVal, RectVar var, float duration,
                                                    MoveStyle style, int id)
    : GOTweakerUpdate(id), mStartVal(initialVal), mFinalVal(finalVal), mMoveStyle(style), mRectVar(var) {
    GO = object;
    m.mDuration = duration;
    auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
    // Without a RectTransform mRectTrans stays unset and SetEdge does nothing. The tween still
    // runs out its time and finishes, so a sequence that contains it is not held up.
    if (!rect) {
        Engine::Log::Error((object ? object->name() : std::string()) + " does not have a RectTransform");
        return;
    }
    mRectTrans = rect;
    SetEdge(initialVal);
}

// The one place that writes the edge, shared by the constructor, Update and Final. The rect is
// looked up on each call because it may be destroyed while the tween runs; None is accepted and
// changes nothing.
void GOTweaker::GOTweakerAdjustRect::SetEdge(float value) {
    auto* rect = mRectTrans.Get();
    if (!rect) return;
    switch (mRectVar) {
    case RectVar::None: break;
    case RectVar::Left: Pemble::Unity::VuRectTransformTools::SetRectLeft(rect, value); break;
    case RectVar::Right: Pemble::Unity::VuRectTransformTools::SetRectRight(rect, value); break;
    case RectVar::Top: Pemble::Unity::VuRectTransformTools::SetRectTop(rect, value); break;
    case RectVar::Bottom: Pemble::Unity::VuRectTransformTools::SetRectBottom(rect, value); break;
    default: Engine::Log::Error("unhandled case " + std::to_string(static_cast<int>(mRectVar)));
    }
}

void GOTweaker::GOTweakerAdjustRect::Update(float deltaTime, GOMovementResolver*) {
    const float progress = Clamp01(m.Advance(deltaTime));
    SetEdge(mStartVal + AdjustExtent(progress, mMoveStyle) * (mFinalVal - mStartVal));
    if (m.mCurrentTime >= m.mDuration) {
        m.mFinished = true;
        // Writes the exact end value over the eased one, so the result does not depend on what the
        // curve returns at its end.
        SetEdge(mFinalVal);
    }
}

void GOTweaker::GOTweakerAdjustRect::Final(GOMovementResolver*) { SetEdge(mFinalVal); }

GOTweaker::GOTweakerSquashAndStretch::GOTweakerSquashAndStretch(SceneObject* object, Vector3 normal, float startSAS, float endSAS,
                                                                float duration, MoveStyle style, int id)
    : GOTweakerUpdate(id), mNormalScale(normal), mStartSAS(startSAS), mEndSAS(endSAS), mMoveStyle(style) {
    GO = object;
    m.mDuration = duration;
    if (object) object->transform()->localScale = normal;
}

// The sign of s picks the direction: zero or more makes the object narrow and tall, negative makes
// it wide and flat. One axis is multiplied and the other divided by the same factor, so the
// product of width and height stays the same.
void GOTweaker::GOTweakerSquashAndStretch::Update(float deltaTime, GOMovementResolver*) {
    const float progress = Clamp01(m.Advance(deltaTime));
    const float s = mStartSAS + AdjustExtent(progress, mMoveStyle) * (mEndSAS - mStartSAS);
    // With a normal scale of 1, s = 0.5 gives a = 1.5, so x is about 0.67 and y is 1.5; s = -0.5
    // swaps the two. The added 1 means the divisor is at least 1 and that s = 0 leaves the normal
    // scale.
    const float a = std::fabs(s) + 1.0f;
    if (auto* go = GO.Get()) {
        go->transform()->localScale = s >= 0.0f ? Vector3{mNormalScale.x / a, mNormalScale.y * a, mNormalScale.z}
                                                : Vector3{mNormalScale.x * a, mNormalScale.y / a, mNormalScale.z};
    }
    if (progress >= 1.0f || mMoveStyle == MoveStyle::Instant) m.mFinished = true;
}

void GOTweaker::GOTweakerSquashAndStretch::Final(GOMovementResolver*) {
    // Ends on the normal scale whatever mEndSAS is, so a tween that ends on a non-zero value snaps
    // back here.
    if (auto* go = GO.Get()) go->transform()->localScale = mNormalScale;
}

// --- colour ------------------------------------------------------------------------------------------

namespace {

// Writes a colour to one UI graphic by the channels its mode selects. It holds a Ref, since a
// colour tween keeps its setters for its whole life and the graphic may be destroyed before that.
class GraphicColSetter : public GOTweaker::IColorSetter {
public:
    GraphicColSetter(Engine::UI::Graphic* target, GOTweaker::ColorSetterMode mode) : m_target(target), m_mode(mode) {}
    GOTweaker::ColorSetterMode Mode() const override { return m_mode; }
    void SetMode(GOTweaker::ColorSetterMode mode) override { m_mode = mode; }
    void SetColor(Color colour) override {
        auto* target = m_target.Get();
        if (!target) return;
        // Starts from the current colour so that the channels the mode leaves out keep their
        // values, then writes the merged colour once. An unknown mode is logged and leaves the
        // graphic untouched.
        Color now = target->color();
        switch (m_mode) {
        case GOTweaker::ColorSetterMode::ColorAndAlpha: now = colour; break;
        case GOTweaker::ColorSetterMode::AlphaOnly: now.a = colour.a; break;
        case GOTweaker::ColorSetterMode::ColorOnly: now = Color{colour.r, colour.g, colour.b, now.a}; break;
        default:
            Engine::Log::Error("unknown case RGBA(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
                               std::to_string(colour.b) + ", " + std::to_string(colour.a) + ")");
            return;
        }
        target->setColor(now);
    }
private:
    Engine::Ref<Engine::UI::Graphic> m_target;
    GOTweaker::ColorSetterMode m_mode;
};

// A sprite renderer's colour, written whole or by channel.
class SpriteRendererColSetter : public GOTweaker::IColorSetter {
public:
    SpriteRendererColSetter(Engine::SpriteRenderer* target, GOTweaker::ColorSetterMode mode) : m_target(target), m_mode(mode) {}
    GOTweaker::ColorSetterMode Mode() const override { return m_mode; }
    void SetMode(GOTweaker::ColorSetterMode mode) override { m_mode = mode; }
    void SetColor(Color colour) override {
        auto* target = m_target.Get();
        if (!target) return;
        switch (m_mode) {
        case GOTweaker::ColorSetterMode::ColorAndAlpha: target->color = colour; break;
        case GOTweaker::ColorSetterMode::AlphaOnly: target->color.a = colour.a; break;
        case GOTweaker::ColorSetterMode::ColorOnly: target->color = Color{colour.r, colour.g, colour.b, target->color.a}; break;
        default: Engine::Log::Error("unknown case"); break;
        }
    }
private:
    Engine::Ref<Engine::SpriteRenderer> m_target;
    GOTweaker::ColorSetterMode m_mode;
};

// Searches the object and its children, inactive ones included, so parts that are hidden now
// already have the right colour when they are shown. No object gives an empty list.
template <class T>
std::vector<T*> Targets(SceneObject* object) {
    return object ? object->GetComponentsInChildren<T>(Engine::FindInactive::Include) : std::vector<T*>{};
}

// The colour-bearing components of an object by flag, in the fixed order sprite renderer,
// UI image, raw image, UI text. Sprite renderers and skeleton slots join once the object
// carries those components.
std::vector<Engine::UI::Graphic*> FlaggedGraphics(SceneObject* object, std::uint32_t flags) {
    std::vector<Engine::UI::Graphic*> out;
    if (flags & GOTweaker::SET_COLOR_FLAG_UI_IMAGE)
        for (auto* g : Targets<Engine::UI::Image>(object)) out.push_back(g);
    if (flags & GOTweaker::SET_COLOR_FLAG_RAWIMAGE)
        for (auto* g : Targets<Engine::UI::RawImage>(object)) out.push_back(g);
    if (flags & GOTweaker::SET_COLOR_FLAG_UI_TEXT)
        for (auto* g : Targets<Engine::UI::Text>(object)) out.push_back(g);
    return out;
}

} // namespace

// Each setter carries the mode it was created with. The list is fixed once built: components added
// under the object later are not in it.
std::vector<std::shared_ptr<GOTweaker::IColorSetter>> GOTweaker::GetColorCache(SceneObject* object, ColorSetterMode mode, std::uint32_t flags) {
    std::vector<std::shared_ptr<IColorSetter>> setters;
    if (flags & SET_COLOR_FLAG_SPRITE_RENDERER)
        for (auto* sprite : Targets<Engine::SpriteRenderer>(object)) setters.push_back(std::make_shared<SpriteRendererColSetter>(sprite, mode));
    for (auto* graphic : FlaggedGraphics(object, flags)) setters.push_back(std::make_shared<GraphicColSetter>(graphic, mode));
    return setters;
}

void GOTweaker::SetColor(const std::vector<std::shared_ptr<IColorSetter>>& setters, Color colour) {
    for (const auto& setter : setters) setter->SetColor(colour);
}

// The one-off form: it searches the children on each call, so a caller that colours every frame
// does better with a list from GetColorCache.
void GOTweaker::SetColor(SceneObject* object, Color colour, bool leaveAlpha, std::uint32_t flags) {
    if (flags & SET_COLOR_FLAG_SPRITE_RENDERER) {
        for (auto* sprite : Targets<Engine::SpriteRenderer>(object)) {
            Color wanted = colour;
            // Each component keeps its own alpha, so children with different transparency stay
            // different while they take on the same red, green and blue.
            if (leaveAlpha) wanted.a = sprite->color.a;
            // A component that already has the wanted colour is not written to. The UI graphics
            // below are treated the same way and get no setColor call.
            if (!(sprite->color == wanted)) sprite->color = wanted;
        }
    }
    for (auto* graphic : FlaggedGraphics(object, flags)) {
        Color wanted = colour;
        if (leaveAlpha) wanted.a = graphic->color().a;
        if (!(graphic->color() == wanted)) graphic->setColor(wanted);
    }
}

// Returns the colour of the first match only: a sprite renderer if that flag is set and one
// exists, otherwise the first graphic in the order FlaggedGraphics gives. White is the answer when
// nothing matches, so it does not prove that something white was found.
Color GOTweaker::FindCol(SceneObject* object, std::uint32_t flags) {
    if (flags & SET_COLOR_FLAG_SPRITE_RENDERER) {
        const auto sprites = Targets<Engine::SpriteRenderer>(object);
        if (!sprites.empty()) return sprites.front()->color;
    }
    auto graphics = FlaggedGraphics(object, flags);
    return graphics.empty() ? Color::white() : graphics.front()->color();
}

ColourTweenBase::ColourTweenBase(SceneObject* object, float duration, GOTweaker::ColorSetterMode mode, std::uint32_t flags, int id)
    : GOTweakerUpdate(id), mMode(mode), mFlags(flags) {
    GO = object;
    m.mDuration = duration;
}

// The targets are looked up at the first colour shown, not at creation, so children added while
// the tween waited are included and those added afterwards are not.
void ColourTweenBase::Show(Color colour) {
    // A separate flag is needed because an empty list is a valid result; testing the list itself
    // would repeat the search on each frame for an object with nothing to colour.
    if (!mHaveTargets) {
        mColTargets = GOTweaker::GetColorCache(GO.Get(), mMode, mFlags);
        mHaveTargets = true;
    }
    GOTweaker::SetColor(mColTargets, colour);
}

GOTweaker::GOTweakerPulseColour::GOTweakerPulseColour(SceneObject* object, float duration, Color colour, ColorSetterMode mode,
                                                      std::uint32_t flags, int id)
    : ColourTweenBase(object, duration, mode, flags, id), mCol(colour) {}

void GOTweaker::GOTweakerPulseColour::Update(float deltaTime, GOMovementResolver*) {
    float t = m.Advance(deltaTime);
    // Replaces whatever the division by an empty duration gave with a value above 1, which sends
    // the code into the finishing branch below.
    if (m.mDuration <= 0.0f) t = 2.0f;
    if (t > 1.0f) {
        m.mFinished = true;
        t = 1.0f;
    }
    // The weight is a triangle over the run: 0 at t = 0, 0.5 at 0.25, 1 at 0.5, then back through
    // 0.5 at 0.75 to 0 at the end.
    Show(Lerp(mInitialColour, mCol, 1.0f - std::fabs(2.0f * t - 1.0f)));
}

void GOTweaker::GOTweakerPulseColour::Final(GOMovementResolver*) { Show(mCol); }

GOTweaker::GOTweakerLerpColour::GOTweakerLerpColour(SceneObject* object, float duration, Color col1, Color col2, ColorSetterMode mode,
                                                    std::uint32_t flags, int id)
    : ColourTweenBase(object, duration, mode, flags, id), mCol1(col1), mCol2(col2) {}

void GOTweaker::GOTweakerLerpColour::Update(float deltaTime, GOMovementResolver*) {
    float t = m.Advance(deltaTime);
    if (m.mDuration <= 0.0f) t = 2.0f;   // a zero duration is over at once
    // At t exactly 1 the second colour is already shown, but the tween finishes only on the next
    // update. The cut to 1 keeps the blend from running past mCol2.
    if (t > 1.0f) {
        m.mFinished = true;
        t = 1.0f;
    }
    Show(Lerp(mCol1, mCol2, t));
}

void GOTweaker::GOTweakerLerpColour::Final(GOMovementResolver*) { Show(mCol2); }

GOTweaker::GOTweakerBounceColour::GOTweakerBounceColour(SceneObject* object, float duration, int numBounces, Color col1, Color col2,
                                                        MoveStyle moveStyle, ColorSetterMode mode, std::uint32_t flags, int id)
    : ColourTweenBase(object, duration, mode, flags, id), mCol1(col1), mCol2(col2), mMoveStyle(moveStyle), mNumBounces(numBounces) {}

void GOTweaker::GOTweakerBounceColour::Update(float deltaTime, GOMovementResolver*) {
    float t = m.Advance(deltaTime);
    if (m.mDuration <= 0.0f) t = 2.0f;
    if (t > 1.0f) {
        m.mFinished = true;
        t = 1.0f;
    }
    // Cuts the run into mNumBounces equal legs: the whole part is the number of the leg and the
    // fraction the place within it. With 3 bounces, t = 0.5 gives 1.5, which is halfway through
    // leg 1. Odd and even legs run in opposite directions, so the colour does not jump where they
    // meet.
    const float a = t * static_cast<float>(mNumBounces);
    const float b = std::floor(a);
    const float f = a - b;
    const bool even = static_cast<long long>(b) % 2 == 0;
    const float x = even ? 1.0f - f : f;
    Show(Lerp(mCol1, mCol2, AdjustExtent(x, mMoveStyle)));
}

void GOTweaker::GOTweakerBounceColour::Final(GOMovementResolver*) { Show(mNumBounces % 2 != 0 ? mCol2 : mCol1); }

// --- steps -------------------------------------------------------------------------------------------

DelayedStepBase::DelayedStepBase(SceneObject* object, float duration, int id) : GOTweakerUpdate(id) {
    GO = object;
    m.mDuration = duration;
}

// Waits, then runs Step once and finishes in the same update. The derived kinds supply only Step
// and need not touch the timing.
void DelayedStepBase::Update(float deltaTime, GOMovementResolver*) {
    m.Advance(deltaTime);
    // The time must pass the duration, not just reach it. The second test covers an empty duration
    // in a frame whose delta is zero, for example while time is stopped; the time would stay at 0
    // and the step would never be due.
    if (m.mCurrentTime > m.mDuration || (m.mDuration <= 0.0f && deltaTime <= 0.0f)) {
        Step();
        m.mFinished = true;
    }
}

void GOTweaker::GOTweakerActivate::Step() {
    if (auto* go = GO.Get()) go->SetActive(true);
}

void GOTweaker::GOTweakerDeactivate::Step() {
    if (auto* go = GO.Get()) go->SetActive(false);
}

// Hands over the tween's own reference and not a copy, since DestroyGO takes it by non-const
// reference.
void GOTweaker::GOTweakerDestroy::Step() { GOTweaker::DestroyGO(GO); }

GOTweaker::GOTweakerActionInSeconds::GOTweakerActionInSeconds(SceneObject* object, float duration, int id) : GOTweakerUpdate(id) {
    GO = object;
    m.mDuration = duration;
}

// Unlike DelayedStepBase this does not mark the tween finished: PerformAction has to do that, now
// or later. That is what lets a derived kind stay alive after its action, as
// GOTweakerTriggerAnimInSeconds does.
void GOTweaker::GOTweakerActionInSeconds::Update(float deltaTime, GOMovementResolver*) {
    m.Advance(deltaTime);
    const bool due = m.mCurrentTime > m.mDuration || (m.mDuration <= 0.0f && deltaTime <= 0.0f);
    if (due && !mActionDone) {
        // Set before the call, because the action may clear its own object's tweens with finals.
        // Final would then find the flag still down and run the action a second time.
        mActionDone = true;
        PerformAction();
    }
}

void GOTweaker::GOTweakerActionInSeconds::Final(GOMovementResolver*) {
    // Clearing with finals before the time is up performs the action now instead of losing it.
    // Once it has been performed, Final does nothing.
    if (mActionDone) return;
    mActionDone = true;
    PerformAction();
}

void GOTweaker::GOTweakerActionInSeconds::PerformAction() {
    Engine::Log::Error("Should be overriden");
    // Finishing here keeps a kind that does not override this from staying in the list for good,
    // as mActionDone already prevents another try.
    m.mFinished = true;
}

GOTweaker::GOTweakerPerformActionInSeconds::GOTweakerPerformActionInSeconds(SceneObject* object, float duration, int id,
                                                                            std::function<void(SceneObject*)> act)
    : GOTweakerActionInSeconds(object, duration, id), action(std::move(act)) {}

void GOTweaker::GOTweakerPerformActionInSeconds::PerformAction() {
    if (!action) {
        Engine::Log::Warning("GOTweakerPerformActionInSeconds has no action and can never finish; ending it");
    } else {
        // The action receives a null object if the object has been destroyed in the meantime, so
        // it has to check before it uses the argument.
        action(GO.Get());
    }
    m.mFinished = true;
}

void GOTweaker::GOTweakerDeleteDataInSeconds::PerformAction() {
    // The group id serves as the key of the data entry to delete as well.
    if (auto* go = GO.Get()) GOTweaker::DeleteData(go, ID);
    m.mFinished = true;
}

GOTweaker::GOTweakerChangeLayerInSeconds::GOTweakerChangeLayerInSeconds(SceneObject* object, float duration, std::string layerName,
                                                                      int orderOffset, int id)
    : DelayedStepBase(object, duration, id), mLayerName(std::move(layerName)), mOrderOffset(orderOffset) {
    // The renderers are gathered at creation, not when the delay ends, so one added under the
    // object during the wait keeps its layer.
    ZephVulmar::RendererCache cache(object);
    for (auto* r : cache.Renderers()) mRenderCache.emplace_back(r);
}

void GOTweaker::GOTweakerChangeLayerInSeconds::Step() {
    std::vector<Engine::WorldDrawable*> renderers;
    for (const auto& r : mRenderCache)
        if (auto* d = r.Get()) renderers.push_back(d);
    ZephVulmar::VuRenderTools::SetRenderLayerAndOrder(&renderers, mLayerName, mOrderOffset);
}

GOTweaker::GOTweakerTriggerAnimInSeconds::GOTweakerTriggerAnimInSeconds(SceneObject* object, float duration, std::string anim, bool l,
                                                                      std::string followUp, std::function<void()> endFunc, float blend,
                                                                      bool wait, int index, int id)
    : GOTweakerActionInSeconds(object, duration, id), animName(std::move(anim)), loop(l), waitForAnimToFinish(wait), blendTime(blend),
      followUpAnim(std::move(followUp)), skelAnimIndex(index), endOfAnimFunc(std::move(endFunc)) {}

// Starts the animation, then either finishes or stays alive for the length of animName. The
// follow-up animation does not count towards that wait.
void GOTweaker::GOTweakerTriggerAnimInSeconds::PerformAction() {
    GOTweaker::TriggerAnim(GO.Get(), animName, loop, followUpAnim, endOfAnimFunc, blendTime);
    if (!waitForAnimToFinish) {
        m.mFinished = true;
        return;
    }
    if (auto* skel = ZephVulmar::SpineTools::FindSkelAnim(GO.Get(), skelAnimIndex)) delayEndForSeconds = ZephVulmar::SpineTools::CalcAnimDuration(skel, animName);
    // An animation without length gives nothing to wait for. Update only finishes a wait that is
    // above zero, so this case has to end here.
    if (delayEndForSeconds <= 0.0f) m.mFinished = true;
}

void GOTweaker::GOTweakerTriggerAnimInSeconds::Update(float deltaTime, GOMovementResolver* resolver) {
    // The base runs first, so the frame that starts the animation already counts against the wait:
    // an animation of 0.5 s started in a frame of 0.1 s has 0.4 s left after it.
    GOTweakerActionInSeconds::Update(deltaTime, resolver);
    if (delayEndForSeconds > 0.0f) {
        delayEndForSeconds -= deltaTime;
        if (delayEndForSeconds <= 0.0f) m.mFinished = true;
    }
}

void GOTweaker::TriggerAnim(SceneObject* object, const std::string& animStr, bool loop, const std::string& followupAnim,
                            std::function<void()> endOfAnimFunc, float blendTime) {
    ZephVulmar::SpineTools::CompletionHandler done;
    // The handler is set only for a real callback. Wrapping an empty std::function would give a
    // handler that looks usable and throws when it is called.
    if (endOfAnimFunc) done = [endOfAnimFunc](Engine::TrackEntry&) { endOfAnimFunc(); };
    ZephVulmar::SpineTools::TriggerAnim(object, animStr, loop, followupAnim, std::move(done), true, ZephVulmar::SpineTargetBehaviour::Animation,
                                        blendTime);
}

void GOTweaker::SetAnimSpeed(SceneObject* object, float playbackScale) {
    const auto all = ZephVulmar::SpineTools::GetSkeletonAnimations(object);
    // Acts on the first skeleton animation only, and asks for its state only once it reports
    // itself valid.
    if (all.empty() || !all.front()->valid()) return;
    // The speed belongs to the entry now playing on track 0, not to the skeleton. With nothing
    // playing there the call has no effect.
    if (auto* entry = all.front()->state().GetCurrent(0)) entry->timeScale = playbackScale;
}

// --- groups ---------------------------------------------------------------------------------------------

GOTweaker::GOTweakerSequence::GOTweakerSequence(SceneObject* object, int id, std::vector<Tween> sequence)
    : GOTweakerUpdate(id), mSequence(std::move(sequence)) {
    GO = object;
}

void GOTweaker::GOTweakerSequence::Start(float startTime) {
    // Only the first member gets the start time; the later ones get theirs from Update when their
    // turn comes. Members must not be null, as none of the calls here check for it.
    if (!mSequence.empty()) mSequence.front()->Start(startTime);
}

void GOTweaker::GOTweakerSequence::Update(float deltaTime, GOMovementResolver* resolver) {
    if (mSequence.empty()) {
        mFinished = true;
        return;
    }
    // The local copy keeps the member alive while it runs: its Update or Final may clear this
    // sequence and so drop the list's own reference.
    auto first = mSequence.front();
    first->Update(deltaTime, resolver);
    if (!first->IsFinished()) return;
    mOverageTime = first->GetOverageTime();
    first->Final(resolver);
    // The list may have been emptied by the calls above, so the member is removed only if it is
    // still in front. Otherwise a different tween could be erased, or an empty list touched.
    if (!mSequence.empty() && mSequence.front() == first) mSequence.erase(mSequence.begin());
    if (!mSequence.empty()) {
        // The time the finished member ran over is given to the next one, so a long sequence does
        // not fall behind by part of a frame at each step. The next member's first Update comes
        // with the next call, so at most one member finishes per update.
        mSequence.front()->Start(mOverageTime);
        return;
    }
    mFinished = true;
}

void GOTweaker::GOTweakerSequence::Final(GOMovementResolver* resolver) {
    // The list is taken out before any final runs. A final that comes back to this sequence finds
    // it empty, so no member gets its final twice. Members that never started get theirs too, in
    // order, which leaves the object in the sequence's end state.
    const auto members = std::exchange(mSequence, {});
    for (const auto& member : members) member->Final(resolver);
}

GOTweaker::GOTweakerParallel::GOTweakerParallel(SceneObject* object, int finishedWhenNRemain, int id, std::vector<Tween> parallel)
    : GOTweakerUpdate(id), mFinishedWhenNRemain(finishedWhenNRemain), mParallel(std::move(parallel)) {
    GO = object;
}

void GOTweaker::GOTweakerParallel::Start(float startTime) {
    for (const auto& member : mParallel) member->Start(startTime);
}

void GOTweaker::GOTweakerParallel::Update(float deltaTime, GOMovementResolver* resolver) {
    // The walk goes over the members as it began (a finished one leaves mParallel meanwhile),
    // held in a buffer that keeps its room from frame to frame.
    mWalked.assign(mParallel.begin(), mParallel.end());
    // Goes from the newest member to the oldest, the same direction in which a tweaker runs its
    // own list.
    for (auto it = mWalked.rbegin(); it != mWalked.rend(); ++it) {
        (*it)->Update(deltaTime, resolver);
        if (!(*it)->IsFinished()) continue;
        // Each member that finishes overwrites this, so after several in one frame the overage is
        // that of the earliest in the list.
        mOverageTime = (*it)->GetOverageTime();
        (*it)->Final(resolver);
        // Searched by identity and not by position, because finals may have changed mParallel
        // since the walk began; a member that has already left it is simply not found.
        auto pos = std::find(mParallel.begin(), mParallel.end(), *it);
        if (pos != mParallel.end()) mParallel.erase(pos);
    }
    // Drops the buffer's references now, so that finished members are not kept alive until the
    // next frame.
    mWalked.clear();
    // With 3 members and a limit of 1, the group is finished once two are done, and Final then
    // gives the remaining one its final step. An empty group with a limit of 0 finishes on its
    // first update.
    if (static_cast<int>(mParallel.size()) > mFinishedWhenNRemain) return;
    mFinished = true;
}

void GOTweaker::GOTweakerParallel::Final(GOMovementResolver* resolver) {
    // Members that finished earlier have left the list, so only those still running get their
    // final here. Taking the list out first has the same purpose as in the sequence.
    const auto members = std::exchange(mParallel, {});
    for (const auto& member : members) member->Final(resolver);
}

// --- factories ------------------------------------------------------------------------------------------

GOTweaker* GOTweaker::Move(GOMovementResolver* gmr, SceneObject* object, Vector3 start, Vector3 end, float duration, bool clear,
                           bool local, MoveStyle style, const std::string& moveName, int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    // Without clear, an earlier move with the same id keeps running beside the new one. Removal is
    // by exact kind and id, runs no finals and leaves tweens still waiting from StartLater alone.
    if (clear) tweaker->ClearTypeWithID<GOTweakerMove>(id);
    // A resolver passed in is used for the Init call in the tween's constructor. Later updates
    // work with the resolver that the caller of Update supplies.
    if (!gmr) gmr = tweaker->movementResolver();
    tweaker->Add(std::make_shared<GOTweakerMove>(gmr, start, end, duration, local, style, moveName, id));
    return tweaker;
}

GOTweaker* GOTweaker::MoveScale(SceneObject* object, Vector3 initial, Vector3 final, float duration, MoveStyle style, int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    // The old tween goes before the new one is built, since the constructor writes the start scale
    // straight to the object. With no final run, the old end scale does not flash up in between.
    // The other factories that replace a tween keep this order.
    tweaker->ClearTypeWithID<GOTweakerMoveScale>(id);
    tweaker->Add(std::make_shared<GOTweakerMoveScale>(object, initial, final, duration, style, id));
    return tweaker;
}

GOTweaker* GOTweaker::GrowScale(SceneObject* object, Vector3 initial, Vector3 final, float jumpAmount, int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    tweaker->ClearTypeWithID<GOTweakerGrowScale>(id);
    tweaker->Add(std::make_shared<GOTweakerGrowScale>(object, initial, final, jumpAmount, id));
    return tweaker;
}

GOTweaker* GOTweaker::AdjustRect(SceneObject* object, float initialVal, float finalVal, RectVar var, float duration, MoveStyle style, int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    tweaker->ClearTypeWithID<GOTweakerAdjustRect>(id);
    tweaker->Add(std::make_shared<GOTweakerAdjustRect>(object, initialVal, finalVal, var, duration, style, id));
    return tweaker;
}

GOTweaker* GOTweaker::SquashAndStretch(SceneObject* object, Vector3 normal, float startSAS, float endSAS, float duration, MoveStyle style,
                                       int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    tweaker->ClearTypeWithID<GOTweakerSquashAndStretch>(id);
    tweaker->Add(std::make_shared<GOTweakerSquashAndStretch>(object, normal, startSAS, endSAS, duration, style, id));
    return tweaker;
}

GOTweaker* GOTweaker::PulseColour(SceneObject* object, float duration, Color colour, ColorSetterMode mode, std::uint32_t flags, int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    tweaker->ClearTypeWithID<GOTweakerPulseColour>(id);
    tweaker->Add(std::make_shared<GOTweakerPulseColour>(object, duration, colour, mode, flags, id));
    return tweaker;
}

GOTweaker* GOTweaker::LerpColour(SceneObject* object, float duration, Color col1, Color col2, ColorSetterMode mode, std::uint32_t flags,
                                 int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    tweaker->ClearTypeWithID<GOTweakerLerpColour>(id);
    tweaker->Add(std::make_shared<GOTweakerLerpColour>(object, duration, col1, col2, mode, flags, id));
    return tweaker;
}

GOTweaker* GOTweaker::ZRotate(SceneObject* object, float duration, float startAngle, float endAngle, bool clearOthers, int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    // Clearing is optional for the tweens that add to the movement, since several rotations or
    // swings can be combined on one object.
    if (clearOthers) tweaker->ClearTypeWithID<GOTweakerZRotate>(id);
    tweaker->Add(std::make_shared<GOTweakerZRotate>(duration, startAngle, endAngle, id));
    return tweaker;
}

GOTweaker* GOTweaker::Oscillate(SceneObject* object, float duration, float startExtent, float numRotations, Vector3 startPos, Vector3 offset,
                                bool clearOthers, int id) {
    auto* tweaker = GetTweaker(object);
    if (!tweaker) return nullptr;
    if (clearOthers) tweaker->ClearTypeWithID<GOTweakerOscillate>(id);
    tweaker->Add(std::make_shared<GOTweakerOscillate>(object, duration, startExtent, numRotations, startPos, offset, id));
    return tweaker;
}

GOTweaker* GOTweaker::ChangeLayerInSeconds(SceneObject* object, float duration, const std::string& layerName, int orderOffset, int id) {
    auto* tweaker = GetTweaker(object);
    // Nothing is cleared here or in the three factories below, so calls with the same id pile up
    // and each runs to its own end. With no object there is no tweaker and null is returned.
    if (tweaker) tweaker->Add(std::make_shared<GOTweakerChangeLayerInSeconds>(object, duration, layerName, orderOffset, id));
    return tweaker;
}

GOTweaker* GOTweaker::TriggerAnimInSeconds(SceneObject* object, float duration, const std::string& animName, bool loop,
                                           const std::string& followUpAnim, std::function<void()> endOfAnimFunc, float blendTime,
                                           bool waitForAnimToFinish, int id) {
    auto* tweaker = GetTweaker(object);
    if (tweaker)
        tweaker->Add(std::make_shared<GOTweakerTriggerAnimInSeconds>(object, duration, animName, loop, followUpAnim, std::move(endOfAnimFunc),
                                                                     blendTime, waitForAnimToFinish, -1, id));
    return tweaker;
}

GOTweaker* GOTweaker::Sequence(SceneObject* object, int id, std::vector<Tween> tweens) {
    auto* tweaker = GetTweaker(object);
    // The sequence takes over the tweens. In the tweaker's list it is one entry under its own id,
    // so clearing by a member's id does not reach inside it.
    if (tweaker) tweaker->Add(std::make_shared<GOTweakerSequence>(object, id, std::move(tweens)));
    return tweaker;
}

GOTweaker* GOTweaker::Parallel(SceneObject* object, int finishedWhenNRemain, int id, std::vector<Tween> tweens) {
    auto* tweaker = GetTweaker(object);
    if (tweaker) tweaker->Add(std::make_shared<GOTweakerParallel>(object, finishedWhenNRemain, id, std::move(tweens)));
    return tweaker;
}

} // namespace Zeph
