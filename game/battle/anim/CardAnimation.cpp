/*
 * Plays the animations of cards on the battle field and computes how long they last. `Start`
 * measures the animation and runs the coroutine `AttackAnimation` on the card's widget, which
 * waits out the delay, triggers the skeleton and an overlay layer, performs the extra action and
 * then moves the card's content along a bone frame by frame before putting it back. A strike also
 * plans its reactions, so that the first one on each hit card lands with the attacker's blow, and
 * runs the same coroutine on those cards. The owner must hold a valid `m_self` before `Start`, or
 * the animation is over at once. Coroutines on one card take turns through the widget's
 * `AttackAnimationRunning` flag, and the owner's flags tell the battle when to go on.
 */
#include "battle/anim/CardAnimation.h"

#include <algorithm>
#include <charconv>

#include <cmath>
#include <numbers>
#include <optional>

#include "battle/field/CardFieldUI.h"
#include "battle/hud/CombatUI.h"
#include "cards/EnumText.h"
#include "engine/anim/Skeleton.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/tween/GOTweaker.h"
#include "ui/tween/GOTweakerKinds.h"
#include "ui/tween/NumberUI.h"
#include "engine/anim/SkeletonAnimation.h"
#include "cards/ui/CardUI.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "ui/animation/SpineTools.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using ZephVulmar::SpineTools;

// Shared by all animations and raised in the constructor, so `mDebugUID` gives the order of
// creation, from 0.
int CardAnimation::uidCounter = 0;

namespace {
// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }
// In seconds, added up from frame times; a coroutine that waits longer for its turn on a card
// gives up.
constexpr float kMaxWaitForOtherBody = 3.0f;
constexpr int kPulseGroup = 3;            // the tween group of a skill icon's pulse
// 216000 seconds are 60 hours, far longer than a battle, so in practice the widget frees the layer
// first.
constexpr float kStatusHold = 216000.0f;   // a status loop keeps its layer until the widget frees it

// Whether the layer is still one of the widget's own (a widget's layers never move while it lives).
bool OwnLayer(const CardUI& card, const AnimLayerInfo* layer, int id) {
    // The address is compared first and the id is read through the card's own list, so a stored
    // pointer is never followed unless it is still one of the card's layers. The id then tells
    // whether the layer still carries the use it was stored for.
    for (const auto& candidate : card.animLayers())
        if (&candidate == layer) return candidate.id == id;
    return false;
}

// The HUD's foreground, above the field: where a paragon shift draws its strike. Found once.
Engine::Transform* ArenaForeground(CardUI& card) {
    static Engine::Ref<Engine::RectTransform> arenaForeground;
    // The search is repeated as long as the reference reads null, so a HUD that appears later is
    // still found. The result may be null, and the paragon shift then leaves its strike where it
    // is.
    if (arenaForeground.Get() == nullptr) {
        auto* root = card.sceneObject()->root();
        if (auto* hud = root ? root->GetComponentInChildren<CombatUI>() : nullptr) arenaForeground = hud->foregroundRoot;
    }
    return arenaForeground.Get();
}

// A reaction with a status of the same name leaves the status looping from one frame (at 30
// frames a second) before the reaction's end, until the widget frees the layer.
void StartStatusLoops(CardUI& card, const std::string& reactName, float length, int priority) {
    auto* skeleton = card.SkelAnim();
    // Swaps the reaction prefix for the status prefix by length alone, so the caller must have
    // checked that the name starts with the reaction prefix.
    const std::string status = CardAnimation::ANIM_PREFIX_STATUS + reactName.substr(std::string_view(CardAnimation::ANIM_PREFIX_REACT).size());
    if (skeleton == nullptr || !SpineTools::HasAnimation(skeleton, status)) return;
    // With a reaction of 1 s and the default of one frame the loop starts at 1 - 1/30 = 0.967 s,
    // so no gap shows between the two. A reaction shorter than that lead starts its loop at once.
    const float start = std::max(0.0f, length - ZephVulmar::QuickTuner::Get<float>("numFrames", 1.0f) / 30.0f);
    const std::string requester = "Pool " + (card.instance() ? card.instance()->shortGUID().ToString() : std::string());
    const Engine::Ref<CardUI> ref(&card);
    for (const std::string& name : {status, std::string(CardAnimation::ANIM_PREFIX_BEHIND) + status}) {
        // The plain status is known to exist from the test above; only the variant drawn behind
        // the card may be missing.
        if (name != status && !SpineTools::HasAnimation(skeleton, name)) continue;
        auto* layer = card.AllocateAnimLayer(name, priority);
        if (layer == nullptr) continue;
        const int id = layer->id;
        // The layer is reserved now but triggered later. By then the card may be gone or the layer
        // in use for something else, so the card, the layer's id and its animation name are all
        // checked before it is touched.
        card.PerformActionInSeconds(start, [ref, layer, id, name] {
            auto* widget = ref.Get();
            if (widget && OwnLayer(*widget, layer, id) && layer->AnimName() == name)
                SpineTools::TriggerAnim(layer->skelGraph.Get(), name, 0.0f, true, std::string(), nullptr, true, 0.0f);
        });
        // Only a late fallback; the id check keeps it from freeing a layer that has been given to
        // another use in the meantime.
        card.PerformActionInSeconds(kStatusHold, [ref, layer, id, requester] {
            auto* widget = ref.Get();
            if (widget && OwnLayer(*widget, layer, id)) layer->MakeAvailable(requester, false);
        });
    }
}
}  // namespace

// Only stores its arguments: nothing is measured or played yet. `fxName` is a function, so the
// name can still change until the animation runs. A negative `animStartTime` is treated as 0
// wherever it is used.
CardAnimation::CardAnimation(PlayerTeam side, CardUI* cardUI, NameFunc fxName, int priority, float animStartTime, AnimActionID animActionID,
                             std::string fxAction1, std::string fxAction1Event, std::string primarySFX, std::string secondarySFX,
                             std::string endSFX, std::string statusIconName, int statusIconAmount,
                             std::map<std::string, std::string> extraFXData, int sequenceIndex, std::string debugCreated)
    : team(side),
      mCardUI(cardUI),
      mFXName(std::move(fxName)),
      mPriority(priority),
      mAnimStartTime(animStartTime),
      mAnimActionID(animActionID),
      mFXAction1(std::move(fxAction1)),
      mFXAction1Event(std::move(fxAction1Event)),
      mStatusIconName(std::move(statusIconName)),
      mStatusIconAmount(statusIconAmount),
      mExtraFXData(std::move(extraFXData)),
      mAnimSequenceIndex(sequenceIndex),
      mDebugCreated(std::move(debugCreated)),
      mPrimarySFX(std::move(primarySFX)),
      mSecondarySFX(std::move(secondarySFX)),
      mEndSFX(std::move(endSFX)),
      mDebugUID(uidCounter++) {}

// Gives the name as seen from the card's side: "THEM_Attack" becomes "ME_Attack" for the home side
// and the reverse for the away side. Names without either prefix pass unchanged. The cuts of 5 and
// 3 characters are the lengths of the two prefixes and must follow them.
std::string CardAnimation::SideVariant(const std::string& name, bool homeSide) {
    if (homeSide && StartsWith(name, ANIM_PREFIX_THEM)) return ANIM_PREFIX_ME + name.substr(5);
    if (!homeSide && StartsWith(name, ANIM_PREFIX_ME)) return ANIM_PREFIX_THEM + name.substr(3);
    return name;
}

// Only a missing key is logged. Text that doesn't begin with a number, or a number too large for
// an int, leaves `value` at the fallback, since `from_chars` writes nothing on an error; "12abc"
// still gives 12.
int CardAnimation::GetIntFromExtraData(const std::map<std::string, std::string>& extraFXData, const std::string& name, int fallback) {
    const auto it = extraFXData.find(name);
    if (it == extraFXData.end()) {
        VuLogger::LogError("action doesn't have extraFXData[" + name + "] set");
        return fallback;
    }
    int value = fallback;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    return value;
}

void CardAnimation::RecalcAnimDuration() {
    float duration = 0.0f;
    auto* card = mCardUI.Get();
    const std::string name = AnimName();
    if (!name.empty() && card) duration = card->CalcAnimDuration(SideVariant(name, team == PlayerTeam::HomeTeam));
    // An action counts for at least one second beside the animation: a clip of 0.7 s with a pulse
    // lasts 1 s, one of 1.4 s stays 1.4 s. An action of another kind is logged and counted the
    // same way.
    if (!mFXAction1.empty()) {
        if (!StartsWith(mFXAction1, "Pulse") && mFXAction1 != "ParagonShift") VuLogger::LogWarning("unahndled case " + mFXAction1);
        duration = std::max(duration, 1.0f);
    }
    mAnimDuration = duration;
}

float CardAnimation::AnimDuration() const {
    // A negative duration means not measured yet, so asking before `Start` works too. A measured 0
    // is kept and not computed again here.
    if (mAnimDuration < 0.0f) const_cast<CardAnimation*>(this)->RecalcAnimDuration();
    return mAnimDuration;
}

std::string CardAnimation::AnimDurationExplanation() const {
    auto* card = mCardUI.Get();
    const std::string name = AnimName();
    const float nameLength = card && !name.empty() ? card->CalcAnimDuration(name) : 0.0f;
    return "CardAnimation " + Hexling::Core::FormatNumber(AnimDuration(), "") + "=Max(" +
           (name.empty() ? std::string("no FXName(0)") : "FXName " + name + "(" + Hexling::Core::FormatNumber(nameLength, "") + ")") + ", " +
           (mFXAction1.empty() ? std::string("no FXAction1(0)") : "FXAction1 " + mFXAction1 + "(1)") + ")";
}

std::string CardAnimation::DebugString() const { return "[" + AnimName() + "," + mFXAction1 + "," + mDebugCreated + "]"; }

// The time from the start of play to the event's first key, with the skipped beginning taken off.
// A key at 0.8 s in a clip entered at 0.3 s gives 0.5 s; a key inside the skipped part gives 0. A
// missing card or event also gives 0, so the caller can't tell these cases apart.
float CardAnimation::GetEventTime(const std::string& eventName) const {
    auto* card = mCardUI.Get();
    if (!card) return 0.0f;
    const auto times = card->CalcTriggerTimes(SideVariant(AnimName(), team == PlayerTeam::HomeTeam), eventName);
    if (!times || times->empty()) return 0.0f;
    return std::max(0.0f, times->front() - std::max(0.0f, mAnimStartTime));
}

void CardAnimation::Start(float startDelay) {
    RecalcAnimDuration();
    // The coroutine holds this shared pointer, so the animation object lives until its body has
    // ended even if the battle drops it earlier.
    auto self = m_self.lock();
    auto* card = mCardUI.Get();
    if (!self || !card) {
        mHasStarted = mHasFinished = true;   // nothing to play on: over as it starts
        return;
    }
    // Runs on the card's widget, so the body ends with that card. The arguments are passed by
    // value because the body outlives this call.
    card->StartCoroutine(AttackAnimation(self, startDelay, mCardUI, mFXName, mAnimStartTime, mAnimActionID, mPriority, mFXAction1, mFXAction1Event,
                                         mExtraFXData, true),
                         "CardAnimation.AttackAnimation");
}

// ---- coordinates ----

Engine::Transform* CardAnimation::FindParentCanvas(Engine::Transform* transform) {
    // Returns the nearest ancestor with a canvas, the transform itself included, or else the
    // topmost ancestor. The result is null only for a null argument, and it need not carry a
    // canvas.
    Engine::Transform* at = transform;
    while (at != nullptr) {
        if (at->sceneObject()->GetComponent<Engine::UI::Canvas>() != nullptr || at->parent() == nullptr) return at;
        at = at->parent();
    }
    return nullptr;
}

// Scales x and y by the ratio of canvas to screen: on a canvas 1080 wide and a screen 540 wide, x
// = 100 becomes 200. z is passed through, and a screen without size leaves the value as it is
// instead of dividing by zero.
Engine::Vector3 CardAnimation::ScreenToCanvas(Engine::Vector3 p, float W, float H) {
    const float sw = static_cast<float>(Engine::Screen::width()), sh = static_cast<float>(Engine::Screen::height());
    return {sw > 0.0f ? p.x * W / sw : p.x, sh > 0.0f ? p.y * H / sh : p.y, p.z};
}

// The inverse of `ScreenToCanvas` for the same W and H; the zero test is on the canvas size here
// because that is the divisor.
Engine::Vector3 CardAnimation::CanvasToScreen(Engine::Vector3 p, float W, float H) {
    const float sw = static_cast<float>(Engine::Screen::width()), sh = static_cast<float>(Engine::Screen::height());
    return {W > 0.0f ? p.x * sw / W : p.x, H > 0.0f ? p.y * sh / H : p.y, p.z};
}

float CardAnimation::ScreenXToCanvasX(float x, float W) {
    const float sw = static_cast<float>(Engine::Screen::width());
    return sw > 0.0f ? x * W / sw : x;
}

// ---- card actions ----

float CardAnimation::TriggerActionOnCard(CardUI& card, const std::string& animName, const std::string& fxAction, const std::string& fxActionEvent,
                                         const std::map<std::string, std::string>& extraFXData) {
    // The result is how many seconds the caller should keep the card's animation going for the
    // action's sake. `animName` must already be the variant for the card's side, since it is
    // looked up in the skeleton as given.
    if (fxAction.empty()) return 0.0f;
    if (!fxActionEvent.empty() && !animName.empty()) {
        auto* skeleton = card.SkelAnim();
        if (skeleton && SpineTools::HasTriggerInAnim(skeleton, animName, fxActionEvent)) {
            const Engine::Ref<CardUI> ref(&card);
            // The handler hears every event of the skeleton and so compares the name itself. It
            // copies the action and its data and holds the card by reference handle, as it may
            // fire long after this call.
            const auto id = SpineTools::AddEventHandlerToSkelAnim(skeleton, [ref, fxAction, fxActionEvent, extraFXData](Engine::TrackEntry&, const Engine::SkeletonEvent& e) {
                auto* widget = ref.Get();
                if (widget && e.data && e.data->name == fxActionEvent) PerformFXActionOnCard(*widget, fxAction, extraFXData);
            });
            // The handler is removed one second after the clip's length, so that events of later
            // animations don't trigger the action again. A clip of 1.2 s gives 2.2 s, and the same
            // time is returned to the caller.
            const float seconds = card.CalcAnimDuration(animName) + 1.0f;
            card.PerformActionInSeconds(seconds, [ref, id] {
                if (auto* widget = ref.Get()) SpineTools::RemoveEventHandlerFromSkelAnim(widget->SkelAnim(), id);
            });
            return seconds;
        }
        VuLogger::LogWarning("A Skill wants to perform action '" + fxAction + "' on the '" + fxActionEvent + "' event, but anim '" + animName +
                             "' does not have that event. Action will be triggered immediately");
    }
    // Reached without an event to wait for, or when the clip lacks that event: the action is then
    // done right away and not lost.
    return PerformFXActionOnCard(card, fxAction, extraFXData);
}

float CardAnimation::PerformFXActionOnCard(CardUI& card, const std::string& fxAction, const std::map<std::string, std::string>& extraFXData) {
    // Chooses by prefix. A number style takes effect at once and needs no time. Other actions do
    // nothing here; "ParagonShift" is one of them, because `AttackAnimation` carries it out
    // itself.
    if (StartsWith(fxAction, ACTION_COMMAND_PREFIX_PULSEICON)) return PerformPulseIconOnCard(card, fxAction, extraFXData);
    if (StartsWith(fxAction, ACTION_COMMAND_PREFIX_NUMBERSTYLE)) card.SetNumberAnimStyle(fxAction);
    return 0.0f;
}

float CardAnimation::PerformPulseIconOnCard(CardUI& card, const std::string& fxAction, const std::map<std::string, std::string>& extraFXData) {
    const std::string name = fxAction.substr(std::string_view(ACTION_COMMAND_PREFIX_PULSEICON).size());
    std::optional<Skills> skill;
    EnumForEach<Skills>([&](Skills value) {
        const std::string member = EnumName(value);
        // Compares without regard to case, and the first member that matches wins. The sizes are
        // compared first, so `std::equal` can't run past the shorter text; the casts to unsigned
        // char are needed because `std::tolower` is undefined for negative values.
        if (!skill && member.size() == name.size() &&
            std::equal(member.begin(), member.end(), name.begin(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
            skill = value;
    });
    if (!skill) {
        VuLogger::LogError("Could not parse " + name + " as a Skills enum value");
        return 0.0f;
    }
    // A valid value that stands for no icon, so it ends without an error in the log.
    if (*skill == Skills::none) return 0.0f;
    SkillWidget* widget = nullptr;
    // An index picks one icon exactly, which matters when a card carries the same skill more than
    // once; without it the first icon of the skill is taken. A negative or unreadable index finds
    // no widget and is logged below.
    if (extraFXData.count("skillIndex") != 0) {
        const int index = GetIntFromExtraData(extraFXData, "skillIndex", -1);
        if (index >= 0) widget = card.FindSkillWidget(index);
    } else {
        widget = card.FindSkillWidget(*skill, 0);
    }
    if (widget == nullptr) {
        VuLogger::LogError("Could not find icon with skillID=" + EnumName(*skill) + " on card=" + card.CardID());
        return 0.0f;
    }
    auto* object = widget->sceneObject();
    // An earlier pulse of this icon is cleared first, or two sequences would write the same scale
    // at once.
    GOTweaker::ClearAllTweaksWithID(object, kPulseGroup, true);
    using Style = GOTweaker::MoveStyle;
    const auto step = [object](float from, float to, float seconds, Style style) -> GOTweaker::Tween {
        return std::make_shared<GOTweaker::GOTweakerMoveScale>(object, Engine::Vector3{from, from, 1.0f}, Engine::Vector3{to, to, 1.0f}, seconds, style,
                                                               kPulseGroup);
    };
    // The icon grows to double size, swells three times and shrinks back: 0.2 + 6 × 0.1002 + 0.2 =
    // 1.0012 s, about the second `RecalcAnimDuration` allows for an action.
    std::vector<GOTweaker::Tween> steps{step(1.0f, 2.0f, 0.2f, Style::Deceleration2)};
    for (int i = 0; i < 3; ++i) {
        steps.push_back(step(2.0f, 2.2f, 0.1002f, Style::AccAndDec));
        steps.push_back(step(2.2f, 2.0f, 0.1002f, Style::AccAndDec));
    }
    steps.push_back(step(2.2f, 1.0f, 0.2f, Style::Deceleration2));
    GOTweaker::Sequence(object, kPulseGroup, std::move(steps));
    card.AddOnePushTask(object);
    return 0.6f;
}

const std::vector<float>& CardAnimation::ParagonShiftTimes(CardUI& card, const std::string& animName) {
    // Kept per animation name for the life of the process: the first card that asks measures the
    // times for all later ones. The returned reference stays valid because a map doesn't move its
    // entries when it grows.
    static std::map<std::string, std::vector<float>> paragonShiftTimes;
    auto it = paragonShiftTimes.find(animName);
    if (it != paragonShiftTimes.end()) return it->second;
    std::vector<float> times;
    // The order before, at and after the strike is relied on by the caller, which reads the
    // entries as 0, 1 and 2. Each event falls back on its own, so a clip with only a strike key
    // gets 0.45, its own time and 1.1.
    const std::pair<const char*, float> events[] = {{ANIM_EVENT_BEFORE_STRIKE, 0.45f}, {ANIM_EVENT_STRIKE, 0.65f}, {ANIM_EVENT_AFTER_STRIKE, 1.1f}};
    for (const auto& [event, fallback] : events) {
        const auto keyed = card.CalcTriggerTimes(animName, event);
        times.push_back(keyed && !keyed->empty() ? keyed->front() : fallback);
    }
    return paragonShiftTimes.emplace(animName, std::move(times)).first->second;
}

// ---- the body ----

Engine::Routine CardAnimation::AttackAnimation(std::shared_ptr<CardAnimation> owner, float delay, Engine::Ref<CardUI> cardRef,
                                               NameFunc fxName, float animStartTime, AnimActionID actionID, int priority,
                                               std::string fxAction1, std::string fxAction1Event, std::map<std::string, std::string> extraFXData,
                                               bool setFlags) {
    // A body abandoned with its widget leaves its owner finished, so the battle never waits on
    // it, and the card's content at its own size.
    struct Finish {
        std::shared_ptr<CardAnimation> owner;
        bool setFlags;
        Engine::Ref<CardUI> card;
        // Runs on every way out, including when the coroutine is destroyed in the middle of a
        // wait, so no exit below has to set the owner's flags itself.
        ~Finish() {
            if (setFlags && owner) owner->mHasStarted = owner->mHasFinished = true;
            if (auto* widget = card.Get()) {
                widget->AttackAnimationRunning = false;
                if (auto* content = widget->draggableContent()) content->localScale = Engine::Vector3::one();
            }
        }
    } finish{owner, setFlags, Engine::Ref<CardUI>()};
    if (delay > 6.0f)
        VuLogger::LogWarning("AttackAnimationInSeconds called with delay=" + Hexling::Core::FormatNumber(delay, "") + " FXName=" +
                             (fxName ? fxName() : std::string()) + " on frame " + std::to_string(Engine::Time::frameCount()));
    if (delay > 0.0f) co_yield Engine::WaitForSeconds(delay);
    // Even without a delay the body gives control back once, so the animation never begins inside
    // the call to `Start`.
    co_yield Engine::WaitForEndOfFrame{};
    if (setFlags) owner->mHasStarted = true;
    auto* card = cardRef.Get();
    // The card may have been destroyed or have exploded during the wait. `finish` then still marks
    // the animation as over.
    if (!card || card->HasExploded) co_return;
    // The side comes from the card, not from the owner: a reaction runs under the attacker's
    // animation object but on a card of its own team.
    const bool home = card->team() != PlayerTeam::AwayTeam;
    // The name is asked for only after the delay, so it is the one that holds when the animation
    // plays.
    const std::string name = SideVariant(fxName ? fxName() : std::string(), home);

    // The pose, in the canvas's units.
    auto* content = card->draggableContent();
    Engine::Transform* bone = card->AnimBone() ? card->AnimBone() : content;
    auto* canvas = dynamic_cast<Engine::RectTransform*>(FindParentCanvas(bone ? bone : card->transform()));
    // Without a canvas rectangle the screen's size is used, which turns both conversions into
    // no-ops.
    const float W = canvas ? canvas->size().x : static_cast<float>(Engine::Screen::width());
    const float H = canvas ? canvas->size().y : static_cast<float>(Engine::Screen::height());
    CardAttackAnimData pose;
    Engine::Vector2 restingPlace;
    // These values are what the end of the body writes back, so everything that moves the content
    // comes after them. Positions for the frame loop are stored in canvas units, local ones as
    // they are.
    if (content) {
        auto* holder = content->parent();
        pose.mOriginalCardParentCanvasPos = ScreenToCanvas(holder ? holder->position() : Engine::Vector3{}, W, H);
        pose.mOriginalCardPosition = content->localPosition;
        pose.mOriginalAnimBoneCanvasPos = ScreenToCanvas(bone->position(), W, H);
        pose.mOriginalCardScale = content->localScale;
        pose.mOriginalCardRot = content->localRotationZ;
        restingPlace = content->anchoredPosition;
    }

    auto* parent = card->transform()->parent();
    if (parent) {
        const int n = parent->childCount();
        const bool strike = name == "ME_Attack" || name == "THEM_Attack" || name == "ME_AttackParagon" || name == "THEM_AttackParagon" ||
                            StartsWith(name, "ATTACK_") || StartsWith(name, "ME_ATTACK_") || StartsWith(name, "THEM_ATTACK_");
        // Later siblings are drawn on top: of 6 children a strike takes index 5 and any other
        // animation 4, so the attacker covers the cards that react. Index 0 is never taken from
        // the first child.
        card->transform()->SetSiblingIndex(std::max(1, strike ? n - 1 : n - 2));
    }
    // The lane, counted in card widths from the field's current offset.
    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float spacing = table ? table->GetFloat("cardSpacing") : std::nanf("");
    // A card at index 2 with a field offset of -300 and a spacing of 150 is in lane 2 - 2 = 0.
    // When the spacing is missing, zero or not finite, the index alone counts.
    const float lane = static_cast<float>(card->ArenaIndex) +
                       (std::isfinite(spacing) && spacing != 0.0f ? CardFieldUI::CalcDesiredOffset(card->ArenaIndex) / spacing : 0.0f);
    // With the default tuning, lane 2 gives -7.5 here and -300 below. This one shifts the card
    // itself in the frame loop, the large one the overlay of a paragon shift.
    const float smallOffset = lane * ZephVulmar::QuickTuner::Get<float>("toffset", -3.75f);
    const float largeOffset = lane * ZephVulmar::QuickTuner::Get<float>("t2offset", -150.0f);
    if (actionID != AnimActionID::None) card->HandleAction(actionID);
    const bool paragonShift = fxAction1 == "ParagonShift";
    // The way from the animated bone to the content, in canvas units. The loop computes where the
    // bone should be and adds this to move the content; without a separate bone it is zero.
    const Engine::Vector3 A = content ? ScreenToCanvas(content->position(), W, H) - pose.mOriginalAnimBoneCanvasPos : Engine::Vector3{};

    float length = 0.0f;
    if (!name.empty()) {
        if (auto* skeleton = card->SkelAnim()) skeleton->SetEnabled(true);
        card->TriggerAnimAndTrack(name, std::max(0.0f, animStartTime));
        length = card->CalcAnimDuration(name);
        // Only the rest of the clip is left to play: a clip of 2 s entered at 0.5 s lasts 1.5 s.
        if (animStartTime > 0.0f) length = std::max(0.0f, length - animStartTime);
        // When no layer is free, the card's own skeleton still plays; the overlay, the variant
        // behind the card and the status loops are left out.
        if (auto* layer = card->AllocateAnimLayer(name, priority)) {
            auto* graphic = layer->skelGraph.Get();
            Engine::Transform* holder = graphic ? graphic->sceneObject()->transform()->parent() : nullptr;
            const Engine::Ref<Engine::Transform> holderRef(holder);
            const Engine::Ref<Engine::Transform> holderParent(holder ? holder->parent() : nullptr);
            // The holder's place is recorded before the shift moves it, because the callback below
            // needs it to put the holder back.
            const Engine::Vector3 holderLocal = holder ? holder->localPosition : Engine::Vector3{};
            auto* holderRect = dynamic_cast<Engine::RectTransform*>(holder);
            const Engine::Vector2 holderAnchored = holderRect ? holderRect->anchoredPosition : Engine::Vector2{};
            const bool holderIsRect = holderRect != nullptr;
            if (paragonShift && holder) {
                // The strike leaves its lane for the paragon: drawn above the field, at the shift's place.
                if (auto* foreground = ArenaForeground(*card)) {
                    holder->SetPosition(holder->position() + Engine::Vector3{largeOffset, 0.0f, 0.0f});
                    holder->sceneObject()->SetParent(foreground->sceneObject(), true);
                    const Engine::Vector3 at = holder->position();
                    // Puts the strike at a fixed share of the screen's width whatever lane it came
                    // from: 0.3 × 1080 = 324 on a screen 1080 wide. Height and depth stay.
                    holder->SetPosition({ZephVulmar::QuickTuner::Get<float>("ForceX", 0.3f) * static_cast<float>(Engine::Screen::width()), at.y, at.z});
                }
            }
            SpineTools::TriggerAnim(graphic, name, std::max(0.0f, animStartTime), false, std::string(), nullptr, true, 0.0f);
            const int layerId = layer->id;
            const std::string requester = card->instance() ? card->instance()->shortGUID().ToString() : std::string();
            // When the clip is over, the layer is released and a shifted holder goes home. Both
            // are checked again through handles and the id, since cards, layers and parents may
            // have changed while the clip ran.
            card->PerformActionInSeconds(length, [cardRef, layer, layerId, requester, paragonShift, holderRef, holderParent, holderLocal, holderAnchored, holderIsRect] {
                auto* widget = cardRef.Get();
                if (!widget) return;
                if (OwnLayer(*widget, layer, layerId)) layer->MakeAvailable(requester, false);
                auto* moved = holderRef.Get();
                auto* home = holderParent.Get();
                if (!paragonShift || !moved || !home) return;
                // The parent is set first: keeping the world position rewrites the local values,
                // so the recorded ones have to be written afterwards.
                moved->sceneObject()->SetParent(home->sceneObject(), true);
                moved->localPosition = holderLocal;
                if (holderIsRect) static_cast<Engine::RectTransform*>(moved)->anchoredPosition = holderAnchored;
            });
            if (card->SkelAnim() && SpineTools::HasAnimation(card->SkelAnim(), ANIM_PREFIX_BEHIND + name))
                card->PlayOnCardAnim(ANIM_PREFIX_BEHIND + name, priority);
            // This test is what `StartStatusLoops` relies on when it cuts the prefix off.
            if (StartsWith(name, ANIM_PREFIX_REACT)) StartStatusLoops(*card, name, length, priority);
        }
    }
    // An action that outlasts the clip keeps the body going; one with an event always does, by the
    // extra second its handler stays.
    length = std::max(length, TriggerActionOnCard(*card, name, fxAction1, fxAction1Event, extraFXData));

    // Read again, as triggering the animation and the action may have changed the card since the
    // pose was taken.
    content = card->draggableContent();
    if (!content || length <= 0.0f) co_return;
    // From here on `finish` also clears the card's flag and resets its scale. Exits further up
    // leave both alone, because this body hasn't touched the content yet.
    finish.card = cardRef;
    // One body moves the card's content at a time; a later one waits its turn for a while.
    float waited = 0.0f;
    if (card->AttackAnimationRunning) VuLogger::LogWarning("Waiting for other AttackAnimation's to complete");
    while (card->AttackAnimationRunning && waited < kMaxWaitForOtherBody) {
        co_yield nullptr;
        waited += Engine::Time::deltaTime();
        // The card can be destroyed in any frame of the wait, so the pointer is fetched anew after
        // each yield.
        card = cardRef.Get();
        if (!card) co_return;
    }
    if (waited >= kMaxWaitForOtherBody) {
        VuLogger::LogError("Timed out 3s, waiting for other AttackAnimation's to complete");
        co_return;
    }
    card->AttackAnimationRunning = true;
    // Stays empty for other animations, and the size test in the loop then skips the shift.
    const std::vector<float> shift = paragonShift ? ParagonShiftTimes(*card, name) : std::vector<float>{};
    const Engine::Vector3 O{smallOffset, 0.0f, 0.0f};
    const Engine::Vector3& P0 = pose.mOriginalCardParentCanvasPos;
    const Engine::Vector3& B0 = pose.mOriginalAnimBoneCanvasPos;
    // The card bone's pose is its offset from the resting place, in the canvas's units; the
    // away side's strikes go down the screen.
    const float towardsFoe = home ? 1.0f : -1.0f;
    for (float t = 0.0f; t < length;) {
        card = cardRef.Get();
        if (!card || !(content = card->draggableContent())) co_return;
        Engine::Vector3 base = P0;
        // Between the first and last shift event the base slides from the start position by O and
        // back, with its peak at the strike.
        if (shift.size() == 3 && t > shift[0] && t < shift[2]) {
            // x rises from 0 to 1 up to the strike and falls to 0 after it. The small minimum
            // avoids a division by zero when two events share one time.
            const float x = t < shift[1] ? std::clamp((t - shift[0]) / std::max(1e-4f, shift[1] - shift[0]), 0.0f, 1.0f)
                                         : 1.0f - std::clamp((t - shift[1]) / std::max(1e-4f, shift[2] - shift[1]), 0.0f, 1.0f);
            // Eases in slowly and peaks sharply: with the fallback times, t = 0.55 gives x = 0.5,
            // c = 0.293 and e = 0.086, so halfway to the strike less than a tenth of the shift is
            // done.
            const float c = 1.0f - std::cos(x * std::numbers::pi_v<float> / 2.0f);
            const float e = c * c;
            base = P0 * (1.0f - e) + (P0 + O) * e;
        }
        auto* holder = content->parent();
        // How far the card's parent has moved since the start, so the animation follows a field
        // that scrolls meanwhile. During a shift the base's slide is subtracted: with O.x = -7.5
        // and a resting parent the card stands 7.5 to the right at the strike.
        const Engine::Vector3 drift = (holder ? ScreenToCanvas(holder->position(), W, H) : P0) - base;
        Engine::Vector3 skeletal{};
        // The pose for a skeleton without the follow bone: the card keeps its rotation and scale
        // and only follows the drift.
        float rotation = pose.mOriginalCardRot, scaleX = 1.0f, scaleY = 1.0f;
        if (auto* skeleton = card->SkelAnim(); skeleton && skeleton->valid()) {
            if (const auto* follow = skeleton->skeleton().FindBone(FOLLOW_BONE)) {
                skeletal = {follow->x, towardsFoe * follow->y, 0.0f};
                rotation = towardsFoe * follow->rotation;
                scaleX = follow->scaleX;
                scaleY = follow->scaleY;
            }
        }
        const Engine::Vector3 target{drift.x + B0.x + skeletal.x, drift.y + B0.y + skeletal.y, B0.z};
        // `target` is the bone's place; adding A gives the content's, which is then turned back
        // into screen units for `SetPosition`.
        content->SetPosition(CanvasToScreen(target + A, W, H));
        content->localRotationZ = rotation;
        // The bone's scale multiplies the card's original scale, while its rotation above replaces
        // the original one.
        content->localScale = Engine::Vector3{pose.mOriginalCardScale.x * scaleX, pose.mOriginalCardScale.y * scaleY, pose.mOriginalCardScale.z};
        co_yield nullptr;
        // Added after the yield, so the first pass shows the pose at t = 0 and each later one
        // counts the time of the frame it runs in.
        t += Engine::Time::deltaTime();
    }
    card = cardRef.Get();
    if (!card || !(content = card->draggableContent())) co_return;
    // Lets the next waiting body take over, in the same step that puts the content back in place.
    card->AttackAnimationRunning = false;
    content->localPosition = pose.mOriginalCardPosition;
    content->anchoredPosition = restingPlace;
    content->localScale = pose.mOriginalCardScale;
    content->localRotationZ = pose.mOriginalCardRot;
}

// ---- the strike with its reactions ---------------------------------------------------------

CardAttackAnimation::CardAttackAnimation(PlayerTeam side, CardUI* cardUI, NameFunc fxName, int priority, std::string fxAction1,
                                         AnimActionID myAction, AnimActionID theirAction, std::vector<std::string> reactingGUIDs,
                                         GetCardUIFromGUID getCard, std::vector<std::vector<std::string>> reactionNames,
                                         std::vector<std::vector<int>> reactionPriorities, std::map<std::string, std::string> extraFXData,
                                         int sequenceIndex, std::string debugCreated)
    : CardAnimation(side, cardUI, std::move(fxName), priority, -1.0f, myAction, std::move(fxAction1), std::string(), std::string(),
                    std::string(), std::string(), std::string(), -1, std::move(extraFXData), sequenceIndex, std::move(debugCreated)),
      mTheirAction(theirAction),
      mReactingGUIDs(std::move(reactingGUIDs)),
      mGetCard(std::move(getCard)),
      mReactionNames(std::move(reactionNames)),
      mReactionPriorities(std::move(reactionPriorities)) {}

// Without a strike event the blow counts as landing at the end of the clip; without a card the
// time is 0.
float CardAttackAnimation::StrikeTime() const {
    auto* card = mCardUI.Get();
    if (!card) return 0.0f;
    const std::string name = SideVariant(AnimName(), team == PlayerTeam::HomeTeam);
    const auto times = card->CalcTriggerTimes(name, ANIM_EVENT_STRIKE);
    if (times && !times->empty()) return times->front();
    return card->CalcAnimDuration(name);
}

const std::vector<std::string>& CardAttackAnimation::NamesOf(std::size_t index) const {
    // Static, because the method returns a reference and an empty list must outlive the call.
    static const std::vector<std::string> none;
    if (index < mReactionNames.size()) return mReactionNames[index];
    return mReactionNames.empty() ? none : mReactionNames.front();   // one list for every hit card
}

// Pairs each hit card with its position in `mReactingGUIDs`, which selects its reaction list. The
// position survives gaps: if the second of three ids has no widget, the result carries 0 and 2.
std::vector<std::pair<CardUI*, std::size_t>> CardAttackAnimation::ReactingCards() const {
    std::vector<std::pair<CardUI*, std::size_t>> cards;
    // Once `Start` has recorded the widgets, those are used, so later questions about timing
    // concern the cards that really react. Before that the ids are looked up afresh; a recorded
    // widget that is gone is skipped.
    if (!m_reactListIndex.empty() || !mReactCardUIs.empty()) {
        for (std::size_t k = 0; k < mReactCardUIs.size() && k < m_reactListIndex.size(); ++k)
            if (auto* widget = mReactCardUIs[k].Get()) cards.emplace_back(widget, m_reactListIndex[k]);
        return cards;
    }
    if (!mGetCard) return cards;
    for (std::size_t g = 0; g < mReactingGUIDs.size(); ++g)
        if (auto* widget = mGetCard(mReactingGUIDs[g])) cards.emplace_back(widget, g);
    return cards;
}

// Start times count from the call to `Start`, with `startDelay` included. The plan is timed only
// when the strike clip has exactly one strike event, since with none or several there is no single
// moment to align to.
CardAttackAnimation::ReactionPlan CardAttackAnimation::PlanReactions(float startDelay, bool logProblems) const {
    ReactionPlan plan;
    auto* attacker = mCardUI.Get();
    const std::string strikeName = SideVariant(AnimName(), team == PlayerTeam::HomeTeam);
    const auto strikes = attacker ? attacker->CalcTriggerTimes(strikeName, ANIM_EVENT_STRIKE) : std::nullopt;
    const std::size_t count = strikes ? strikes->size() : 0;
    // A missing attacker or clip counts as 0 events and ends here too, so `strikes` can be read
    // below.
    if (count != 1) {
        if (logProblems)
            VuLogger::LogError(Hexling::Core::Format("Expecting 1 {0} event, but there are {1} events in the {2} animation", ANIM_EVENT_STRIKE,
                                                     static_cast<std::uint64_t>(count), strikeName));
        return plan;
    }
    plan.timed = true;
    const float S = strikes->front();
    for (const auto& [widget, list] : ReactingCards()) {
        const bool home = widget->team() != PlayerTeam::AwayTeam;
        float t = S + startDelay;
        std::vector<float> starts;
        const auto& names = NamesOf(list);
        for (std::size_t j = 0; j < names.size(); ++j) {
            const std::string name = SideVariant(names[j], home);
            if (j == 0) {
                // The first reaction's own strike lands with the attacker's.
                const auto own = attacker->CalcTriggerTimes(name, ANIM_EVENT_STRIKE);
                if (own && !own->empty()) {
                    // With a delay of 0.5, a strike at 0.6 and the reaction's own strike at 0.2,
                    // the reaction starts at 0.9 and both blows fall at 1.1.
                    t -= own->front();
                    if (t < 0.0f) {
                        if (logProblems)
                            VuLogger::LogWarning(Hexling::Core::Format("{0} has a {1} at {2} and {3} has a {1} at {4}, causing a negative delay", strikeName,
                                                                    ANIM_EVENT_STRIKE, S, name, own->front()));
                        // A reaction can't start in the past. With no delay, a strike at 0.1 and
                        // an own strike at 0.4 would need -0.3; it starts at 0 and its blow comes
                        // 0.3 s late.
                        t = 0.0f;
                    }
                }
            }
            starts.push_back(t);
            // Further reactions of the same card follow one after another with a gap; only the
            // first is aligned to the strike. `longest` therefore includes the gap after the last
            // one.
            t += widget->CalcAnimDuration(name) + REACTION_GAP;
        }
        plan.longest = std::max(plan.longest, t);
        // Added for each card, even with an empty list, so entry k belongs to entry k of
        // `ReactingCards()`. `Start` pairs the two by index.
        plan.starts.push_back(std::move(starts));
    }
    return plan;
}

void CardAttackAnimation::RecalcLongestReactionTime(float startDelay) {
    // Problems aren't logged here, because `Start` has already logged them with its own plan.
    const auto plan = PlanReactions(startDelay, false);
    if (plan.timed) mLongestReactionTimeExplanation = "reactcards=" + std::to_string(plan.starts.size()) + " ";
    else mLongestReactionTimeExplanation = "Trigger count!=1";
    mLongestReactionTimeWithStartDelay = plan.longest;
    // The delay is taken off so the value can be compared with the strike's own duration, which
    // has none: 2.4 s with a delay of 0.5 leaves 1.9 s.
    mLongestReactionTimeWithoutStartDelay = plan.longest - startDelay;
}

Engine::Routine CardAttackAnimation::WaitForFinish(std::shared_ptr<CardAttackAnimation> owner, float seconds) {
    struct Done {
        std::shared_ptr<CardAttackAnimation> owner;
        // Cleared in a destructor, so the flag also falls when the attacker's widget goes and
        // takes this coroutine with it.
        ~Done() {
            if (owner) owner->mAreAnyReactionsAnimating = false;
        }
    } done{owner};
    if (seconds > 0.0f) co_yield Engine::WaitForSeconds(seconds);
}

void CardAttackAnimation::Start(float startDelay) {
    // The strike itself is started before the reactions are planned, so it plays even when they
    // can't be timed.
    CardAnimation::Start(startDelay);
    auto self = std::static_pointer_cast<CardAttackAnimation>(m_self.lock());
    // Emptied first, or `ReactingCards` would go on using the widgets of an earlier start.
    mReactCardUIs.clear();
    m_reactListIndex.clear();
    if (!mGetCard) {
        // A strike on the paragon: nothing reacts.
        Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", std::string(SFX_ATTACK_PARAGON));
        mAreAnyReactionsAnimating = false;
        RecalcLongestReactionTime(startDelay);
        return;
    }
    // The widgets are recorded before planning, so the plan and the loop that starts the reactions
    // see the same cards in the same order.
    for (std::size_t g = 0; g < mReactingGUIDs.size(); ++g)
        if (auto* widget = mGetCard(mReactingGUIDs[g])) {
            mReactCardUIs.emplace_back(widget);
            m_reactListIndex.push_back(g);
        }
    const auto plan = PlanReactions(startDelay, true);
    // Without a timed plan no reaction and no hit sound is played, and the flag is cleared so that
    // nothing waits for them.
    if (!plan.timed || !self) {
        mAreAnyReactionsAnimating = false;
        RecalcLongestReactionTime(startDelay);
        return;
    }
    const auto cards = ReactingCards();
    for (std::size_t k = 0; k < cards.size() && k < plan.starts.size(); ++k) {
        auto* widget = cards[k].first;
        const auto& names = NamesOf(cards[k].second);
        // Chosen like the names: the card's own list, else the first list for all cards. A
        // reaction without an entry gets priority 0.
        const auto& priorities = cards[k].second < mReactionPriorities.size() ? mReactionPriorities[cards[k].second]
                                 : mReactionPriorities.empty()                ? std::vector<int>()
                                                                               : mReactionPriorities.front();
        for (std::size_t j = 0; j < names.size() && j < plan.starts[k].size(); ++j) {
            const std::string reactName = names[j];
            // The name is passed unresolved, as the body picks the variant for the reacting card's
            // side. The strike and all reactions share the owner's flags, so `mHasFinished` turns
            // true with the first body that ends; `mAreAnyReactionsAnimating` covers the rest.
            widget->StartCoroutine(AttackAnimation(self, plan.starts[k][j], Engine::Ref<CardUI>(widget), [reactName] { return reactName; }, -1.0f,
                                                   mTheirAction, j < priorities.size() ? priorities[j] : 0, std::string(), std::string(),
                                                   std::map<std::string, std::string>(), true),
                                   "CardAttackAnimation.Reaction");
        }
    }
    Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", std::string(SFX_ATTACK_CARD));
    // The wait runs on the attacker for the longest card's plan. Without an attacker nobody could
    // clear the flag later, so it is cleared now.
    if (auto* attacker = mCardUI.Get()) attacker->StartCoroutine(WaitForFinish(self, plan.longest), "CardAttackAnimation.WaitForFinish");
    else mAreAnyReactionsAnimating = false;
    RecalcLongestReactionTime(startDelay);
}

float CardAttackAnimation::AnimDuration() const {
    // Negative means not computed yet; the value is then worked out as if there were no delay.
    if (mLongestReactionTimeWithStartDelay < 0.0f) {
        VuLogger::LogWarning("CardAttackAnimation.AnimDuration called before mLongestReactionTime is initialized");
        const_cast<CardAttackAnimation*>(this)->RecalcLongestReactionTime(0.0f);
    }
    // The longer of strike and reactions: a clip of 1.2 s with reactions that end after 1.9 s
    // lasts 1.9 s.
    return std::max(mLongestReactionTimeWithoutStartDelay, CardAnimation::AnimDuration());
}

std::string CardAttackAnimation::AnimDurationExplanation() const {
    // Asked for first, because it fills in the reaction times and their explanation when they are
    // still missing, and the text below reads them.
    const float duration = AnimDuration();
    return Hexling::Core::Format("CardAttackAnimation {0}=Max({1}, {2})", duration, mLongestReactionTimeWithoutStartDelay,
                                 CardAnimation::AnimDuration()) +
           "mLongestReactionTimeWithoutStartDelay=" + Hexling::Core::FormatNumber(mLongestReactionTimeWithoutStartDelay, "") + " " +
           mLongestReactionTimeExplanation + "(" + CardAnimation::AnimDurationExplanation() + ")";
}

std::string CardAttackAnimation::DebugString() const {
    std::string text = "[" + AnimName() + ", " + mFXAction1 + ", ";
    for (const auto& names : mReactionNames)
        for (const auto& name : names) text += name + ", ";
    return text + mDebugCreated + "]";
}

// Counts entries in the lists, not cards: one list shared by three hit cards counts each matching
// name once.
int CardAttackAnimation::CountReactions(const std::string& animName, AnimMatchPolicy policy) const {
    int count = 0;
    for (const auto& names : mReactionNames)
        for (const auto& name : names)
            if (AnimMatch(animName, name, policy)) ++count;
    return count;
}

// Tells how long after a card's first reaction begins a given reaction reaches a point.
// `eventName` may be empty for the reaction's end, a number for seconds after its start, or the
// name of an event. When no card has a matching reaction the result is 0.
float CardAttackAnimation::CalcReactionTiming(const std::string& animName, const std::string& eventName, AnimMatchPolicy policy) const {
    std::optional<float> seconds;
    if (!eventName.empty()) {
        float value = 0.0f;
        const char* first = eventName.data();
        const char* last = first + eventName.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // The whole text must be a number, so "1.5x" is still looked up as an event. The finite
        // test is needed because `from_chars` also accepts "inf" and "nan".
        if (error == std::errc() && end == last && std::isfinite(value)) seconds = value;
    }
    std::optional<float> chosen;
    for (const auto& [widget, list] : ReactingCards()) {
        const bool home = widget->team() != PlayerTeam::AwayTeam;
        const auto& names = NamesOf(list);
        float before = 0.0f;
        std::optional<float> time;
        for (const auto& raw : names) {
            const std::string name = SideVariant(raw, home);
            // The match is made on the name as stored, the lengths on the variant for the card's
            // side. Earlier reactions add up: one of 0.5 s before the match and "0.25" as the
            // event give 0.75 s.
            if (!AnimMatch(animName, raw, policy)) {
                before += widget->CalcAnimDuration(name);
                continue;
            }
            if (eventName.empty()) time = before + widget->CalcAnimDuration(name);
            else if (seconds) time = before + *seconds;
            else {
                const auto keys = widget->CalcTriggerTimes(name, eventName);
                // An event the clip doesn't have counts as the start of the reaction.
                time = before + (keys && !keys->empty() ? keys->front() : 0.0f);
            }
            // Only the first matching reaction of a card counts.
            break;
        }
        if (!time) continue;
        if (!chosen) chosen = time;
        else if (*time != *chosen) {
            VuLogger::LogWarning(Hexling::Core::Format(
                "Unhandled case, there is more than one card reacting to {0}/{1} and they are not identical, which do we sync the action with? "
                "Choosing shortest time for now",
                animName, eventName));
            // With cards at 0.6 and 0.4 s the result is 0.4, whatever their order.
            chosen = std::min(*chosen, *time);
        }
    }
    return chosen.value_or(0.0f);
}

}  // namespace Zeph
