#pragma once
// CardAnimation: one card's part in a combat event. After its start delay it plays a named
// animation of the card skeleton on the card widget, performs the card action it carries, and
// lets the card's movable content follow the skeleton's card bone for the animation's length
// (the lunge of an attack, the shudder of a hit), then puts the content back where it was.
// The name is asked of a function each time it is needed, so that the creator can decide it
// as late as the play. Its task runs on the card widget; a widget that goes away ends it.
//
// CardAttackAnimation: the acting card's strike with the hit cards' reactions, which start on
// the strike's "Strike" event so that the hit lands when the blow does. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/CombatAnimInfo.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatEvent.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"

namespace Zeph {

class CardUI;

// The pose of a card captured when an animation body starts, to follow the animation bone from
// and to restore afterwards.
struct CardAttackAnimData {
    Engine::Vector3 mOriginalCardParentCanvasPos;   // the movable content's parent
    Engine::Vector3 mOriginalCardPosition;          // the movable content's local position
    Engine::Vector3 mOriginalAnimBoneCanvasPos;     // the animation bone
    Engine::Vector3 mOriginalCardScale;             // the movable content's local scale
    float mOriginalCardRot = 0.0f;                  // the movable content's local rotation, degrees
};

using GetCardUIFromGUID = std::function<CardUI*(const std::string& guid)>;

class CardAnimation : public CombatAnimation {
public:
    using NameFunc = std::function<std::string()>;
    static constexpr const char* ANIM_EVENT_STRIKE = "Strike";
    static constexpr const char* ANIM_PREFIX_BEHIND = "Behind";
    static constexpr const char* ANIM_PREFIX_ME = "ME_";
    static constexpr const char* ANIM_PREFIX_THEM = "THEM_";
    static constexpr const char* FOLLOW_BONE = "Cat_Card";

    CardAnimation(PlayerTeam team, CardUI* cardUI, NameFunc fxName, int priority, float animStartTime, AnimActionID animActionID,
                  std::string fxAction1, std::string fxAction1Event, std::string primarySFX, std::string secondarySFX,
                  std::string endSFX, std::string statusIconName, int statusIconAmount, std::map<std::string, std::string> extraFXData,
                  int sequenceIndex, std::string debugCreated);

    bool hasStarted() const override { return mHasStarted; }
    bool hasFinished() const override { return mHasFinished; }
    void Start(float startDelay) override;
    float AnimDuration() const override;
    std::string AnimDurationExplanation() const override;
    std::string DebugString() const override;
    int AnimSequenceIndex() const override { return mAnimSequenceIndex; }
    std::string AnimName() const override { return mFXName ? mFXName() : std::string(); }
    float GetEventTime(const std::string& eventName) const override;

    static constexpr const char* ANIM_EVENT_BEFORE_STRIKE = "BeforeStrike";
    static constexpr const char* ANIM_EVENT_AFTER_STRIKE = "AfterStrike";
    static constexpr const char* ANIM_PREFIX_REACT = "REACT_";
    static constexpr const char* ANIM_PREFIX_STATUS = "STATUS_";
    static constexpr const char* ACTION_COMMAND_PREFIX_PULSEICON = "PulseIcon";
    static constexpr const char* ACTION_COMMAND_PREFIX_NUMBERSTYLE = "NumberStyle";

    // The name as the card of that side plays it: "THEM_" for the away side, "ME_" for home.
    static std::string SideVariant(const std::string& name, bool homeSide);
    static int GetIntFromExtraData(const std::map<std::string, std::string>& extraFXData, const std::string& name, int fallback);

    // Canvas coordinates: the canvas above a transform (or the root), and the conversions
    // between screen pixels and a W x H canvas.
    static Engine::Transform* FindParentCanvas(Engine::Transform* transform);
    static Engine::Vector3 ScreenToCanvas(Engine::Vector3 p, float W, float H);
    static Engine::Vector3 CanvasToScreen(Engine::Vector3 p, float W, float H);
    static float ScreenXToCanvasX(float x, float W);

    // The card action of an animation: at once, or on each of the animation's `fxActionEvent`
    // events while it plays; the seconds it takes.
    static float TriggerActionOnCard(CardUI& card, const std::string& animName, const std::string& fxAction, const std::string& fxActionEvent,
                                     const std::map<std::string, std::string>& extraFXData);
    static float PerformFXActionOnCard(CardUI& card, const std::string& fxAction, const std::map<std::string, std::string>& extraFXData);
    static float PerformPulseIconOnCard(CardUI& card, const std::string& fxAction, const std::map<std::string, std::string>& extraFXData);
    // The first key times of "BeforeStrike", "Strike" and "AfterStrike" in an animation (0.45,
    // 0.65 and 1.1 s for a missing one), computed once per name.
    static const std::vector<float>& ParagonShiftTimes(CardUI& card, const std::string& animName);

    PlayerTeam team;
    Engine::Ref<CardUI> mCardUI;
    NameFunc mFXName;
    int mPriority;
    float mAnimStartTime;
    AnimActionID mAnimActionID;
    std::string mFXAction1, mFXAction1Event;
    std::string mStatusIconName;
    int mStatusIconAmount;
    std::map<std::string, std::string> mExtraFXData;
    int mAnimSequenceIndex;
    std::string mDebugCreated;
    std::string mPrimarySFX, mSecondarySFX, mEndSFX;
    int mDebugUID;
    static int uidCounter;

protected:
    void RecalcAnimDuration();
    // The body: plays `name` on the card and follows the card bone; flags are set on `owner`.
    static Engine::Routine AttackAnimation(std::shared_ptr<CardAnimation> owner, float delay, Engine::Ref<CardUI> card,
                                           NameFunc fxName, float animStartTime, AnimActionID actionID, int priority,
                                           std::string fxAction1, std::string fxAction1Event, std::map<std::string, std::string> extraFXData,
                                           bool setFlags);
    bool mHasStarted = false, mHasFinished = false;
    mutable float mAnimDuration = -1.0f;
    std::weak_ptr<CardAnimation> m_self;

    template <class T, class... A>
    friend std::shared_ptr<T> MakeCardAnimation(A&&... args);
};

class CardAttackAnimation final : public CardAnimation, public ICardAttackAnimation {
public:
    static constexpr const char* SFX_ATTACK_CARD = "Card_Attack_Card";
    static constexpr const char* SFX_ATTACK_PARAGON = "Card_Attack_Paragon";
    static constexpr float REACTION_GAP = 0.033333335f;   // one frame at 30 a second between reactions

    // No lookup means no reacting cards: a strike on the paragon.
    CardAttackAnimation(PlayerTeam team, CardUI* cardUI, NameFunc fxName, int priority, std::string fxAction1,
                        AnimActionID myAction, AnimActionID theirAction, std::vector<std::string> reactingGUIDs,
                        GetCardUIFromGUID getCard, std::vector<std::vector<std::string>> reactionNames,
                        std::vector<std::vector<int>> reactionPriorities, std::map<std::string, std::string> extraFXData,
                        int sequenceIndex, std::string debugCreated);

    bool hasStarted() const override { return mHasStarted || mAreAnyReactionsAnimating; }
    bool hasFinished() const override { return mHasFinished && !mAreAnyReactionsAnimating; }
    void Start(float startDelay) override;
    float AnimDuration() const override;
    std::string AnimDurationExplanation() const override;
    std::string DebugString() const override;
    int CountReactions(const std::string& animName, AnimMatchPolicy policy) const override;
    // Seconds, within the reaction sequence of a hit card, until its first reaction of that name
    // reaches the event: the lengths of the reactions before it, plus the event's key time (a
    // number of seconds when the event is written as one, the reaction's length with no event).
    float CalcReactionTiming(const std::string& animName, const std::string& eventName, AnimMatchPolicy policy) const override;

    // The strike's first "Strike" key time, or its whole length when it has none.
    float StrikeTime() const;
    // When each reaction of each hit card starts, measured from the start call with that delay:
    // the first reaction strikes with the attacker, the next ones follow one after another.
    struct ReactionPlan {
        bool timed = false;                         // the strike has exactly one "Strike" key
        std::vector<std::vector<float>> starts;     // per hit card, per reaction
        float longest = 0.0f;                       // the end of the last reaction
    };
    ReactionPlan PlanReactions(float startDelay, bool logProblems) const;

    AnimActionID mTheirAction;
    std::vector<std::string> mReactingGUIDs;
    GetCardUIFromGUID mGetCard;
    std::vector<std::vector<std::string>> mReactionNames;
    std::vector<std::vector<int>> mReactionPriorities;
    std::vector<Engine::Ref<CardUI>> mReactCardUIs;   // resolved when the animation starts
    bool mAreAnyReactionsAnimating = true;
    float mLongestReactionTimeWithStartDelay = -1.0f;
    float mLongestReactionTimeWithoutStartDelay = -1.0f;
    std::string mLongestReactionTimeExplanation;

private:
    // The hit cards with the index of their name list: the resolved ones once started, else
    // those the lookup finds now.
    std::vector<std::pair<CardUI*, std::size_t>> ReactingCards() const;
    const std::vector<std::string>& NamesOf(std::size_t index) const;
    void RecalcLongestReactionTime(float startDelay);
    static Engine::Routine WaitForFinish(std::shared_ptr<CardAttackAnimation> owner, float seconds);
    std::vector<std::size_t> m_reactListIndex;        // the name list of each resolved card
};

template <class T, class... A>
std::shared_ptr<T> MakeCardAnimation(A&&... args) {
    auto animation = std::make_shared<T>(std::forward<A>(args)...);
    animation->m_self = animation;
    return animation;
}

}  // namespace Zeph
