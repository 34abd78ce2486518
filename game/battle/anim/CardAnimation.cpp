#include "battle/anim/CardAnimation.h"

#include <algorithm>
#include <charconv>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "cards/ui/CardUI.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "ui/animation/SpineTools.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using ZephVulmar::SpineTools;

int CardAnimation::uidCounter = 0;

namespace {
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }
constexpr float kMaxWaitForOtherBody = 3.0f;
}  // namespace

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

std::string CardAnimation::SideVariant(const std::string& name, bool homeSide) {
    if (homeSide && StartsWith(name, ANIM_PREFIX_THEM)) return ANIM_PREFIX_ME + name.substr(5);
    if (!homeSide && StartsWith(name, ANIM_PREFIX_ME)) return ANIM_PREFIX_THEM + name.substr(3);
    return name;
}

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
    if (!mFXAction1.empty()) {
        if (!StartsWith(mFXAction1, "Pulse") && mFXAction1 != "ParagonShift") VuLogger::LogWarning("unahndled case " + mFXAction1);
        duration = std::max(duration, 1.0f);
    }
    mAnimDuration = duration;
}

float CardAnimation::AnimDuration() const {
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

float CardAnimation::GetEventTime(const std::string& eventName) const {
    auto* card = mCardUI.Get();
    if (!card) return 0.0f;
    const auto times = card->CalcTriggerTimes(SideVariant(AnimName(), team == PlayerTeam::HomeTeam), eventName);
    if (!times || times->empty()) return 0.0f;
    return std::max(0.0f, times->front() - std::max(0.0f, mAnimStartTime));
}

void CardAnimation::Start(float startDelay) {
    RecalcAnimDuration();
    auto self = m_self.lock();
    auto* card = mCardUI.Get();
    if (!self || !card) {
        mHasStarted = mHasFinished = true;   // nothing to play on: over as it starts
        return;
    }
    card->StartCoroutine(AttackAnimation(self, startDelay, mCardUI, mFXName, mAnimStartTime, mAnimActionID, mPriority, mFXAction1, true),
                         "CardAnimation.AttackAnimation");
}

Engine::Routine CardAnimation::AttackAnimation(std::shared_ptr<CardAnimation> owner, float delay, Engine::Ref<CardUI> cardRef,
                                               NameFunc fxName, float animStartTime, AnimActionID actionID, int priority,
                                               std::string fxAction1, bool setFlags) {
    // A body abandoned with its widget leaves its owner finished, so the battle never waits on it.
    struct Finish {
        std::shared_ptr<CardAnimation> owner;
        bool setFlags;
        ~Finish() {
            if (setFlags && owner) owner->mHasStarted = owner->mHasFinished = true;
        }
    } finish{owner, setFlags};
    if (delay > 6.0f)
        VuLogger::LogWarning("AttackAnimationInSeconds called with delay=" + Hexling::Core::FormatNumber(delay, "") + " FXName=" +
                             (fxName ? fxName() : std::string()) + " on frame " + std::to_string(Engine::Time::frameCount()));
    if (delay > 0.0f) co_yield Engine::WaitForSeconds(delay);
    co_yield Engine::WaitForEndOfFrame{};
    if (setFlags) owner->mHasStarted = true;
    auto* card = cardRef.Get();
    if (!card || card->HasExploded) co_return;
    const bool home = card->team() != PlayerTeam::AwayTeam;
    const std::string name = SideVariant(fxName ? fxName() : std::string(), home);

    auto* parent = card->transform()->parent();
    if (parent) {
        const int n = parent->childCount();
        const bool strike = name == "ME_Attack" || name == "THEM_Attack" || name == "ME_AttackParagon" || name == "THEM_AttackParagon" ||
                            StartsWith(name, "ATTACK_") || StartsWith(name, "ME_ATTACK_") || StartsWith(name, "THEM_ATTACK_");
        card->transform()->SetSiblingIndex(std::max(1, strike ? n - 1 : n - 2));
    }
    if (actionID != AnimActionID::None) card->HandleAction(actionID);

    float length = 0.0f;
    if (!name.empty()) {
        if (auto* skeleton = card->SkelAnim()) skeleton->SetEnabled(true);
        card->TriggerAnimAndTrack(name, std::max(0.0f, animStartTime));
        length = card->CalcAnimDuration(name);
        if (animStartTime > 0.0f) length = std::max(0.0f, length - animStartTime);
        card->PlayOnCardAnim(name, priority);
        if (card->SkelAnim() && SpineTools::HasAnimation(card->SkelAnim(), ANIM_PREFIX_BEHIND + name))
            card->PlayOnCardAnim(ANIM_PREFIX_BEHIND + name, priority);
    }
    if (!fxAction1.empty()) length = std::max(length, 1.0f);

    auto* content = card->draggableContent();
    if (!content || length <= 0.0f) co_return;
    // One body moves the card's content at a time; a later one waits its turn for a while.
    float waited = 0.0f;
    while (card->AttackAnimationRunning && waited < kMaxWaitForOtherBody) {
        co_yield nullptr;
        waited += Engine::Time::deltaTime();
        card = cardRef.Get();
        if (!card) co_return;
        content = card->draggableContent();
        if (!content) co_return;
    }
    if (waited >= kMaxWaitForOtherBody) {
        VuLogger::LogWarning("Timed out 3s, waiting for other AttackAnimation's to complete");
        co_return;
    }
    card->AttackAnimationRunning = true;
    const Engine::Vector3 origin = content->localPosition;
    const Engine::Vector3 originScale = content->localScale;
    // The card bone's pose is the content's offset from its resting place (skeleton units are
    // the canvas's); the away side's strikes go down the screen.
    const float towardsFoe = home ? 1.0f : -1.0f;
    for (float t = 0.0f; t < length;) {
        co_yield nullptr;
        t += Engine::Time::deltaTime();
        card = cardRef.Get();
        if (!card || !(content = card->draggableContent())) co_return;
        if (auto* skeleton = card->SkelAnim(); skeleton && skeleton->valid()) {
            if (const auto* bone = skeleton->skeleton().FindBone(FOLLOW_BONE)) {
                content->localPosition = Engine::Vector3{origin.x + bone->x, origin.y + towardsFoe * bone->y, origin.z};
                content->localScale = Engine::Vector3{originScale.x * bone->scaleX, originScale.y * bone->scaleY, originScale.z};
            }
        }
    }
    content->localPosition = origin;
    content->localScale = originScale;
    card->AttackAnimationRunning = false;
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

float CardAttackAnimation::StrikeTime() const {
    auto* card = mCardUI.Get();
    if (!card) return 0.0f;
    const std::string name = SideVariant(AnimName(), team == PlayerTeam::HomeTeam);
    const auto times = card->CalcTriggerTimes(name, ANIM_EVENT_STRIKE);
    if (times && !times->empty()) return times->front();
    return card->CalcAnimDuration(name);
}

void CardAttackAnimation::Start(float startDelay) {
    CardAnimation::Start(startDelay);
    const float strike = startDelay + StrikeTime();
    m_reactions.clear();
    for (std::size_t g = 0; g < mReactingGUIDs.size(); ++g) {
        CardUI* target = mGetCard ? mGetCard(mReactingGUIDs[g]) : nullptr;
        if (!target) continue;
        const auto& names = g < mReactionNames.size() ? mReactionNames[g] : mReactionNames.empty() ? std::vector<std::string>() : mReactionNames.front();
        const auto& priorities =
            g < mReactionPriorities.size() ? mReactionPriorities[g] : mReactionPriorities.empty() ? std::vector<int>() : mReactionPriorities.front();
        for (std::size_t r = 0; r < names.size(); ++r) {
            if (names[r].empty()) continue;
            const std::string reactName = names[r];
            auto reaction = MakeCardAnimation<CardAnimation>(
                target->team(), target, [reactName] { return reactName; }, r < priorities.size() ? priorities[r] : 0, -1.0f,
                r == 0 ? mTheirAction : AnimActionID::None, std::string(), std::string(), std::string(), std::string(), std::string(),
                std::string(), -1, std::map<std::string, std::string>(), mAnimSequenceIndex, "reaction of " + mDebugCreated);
            reaction->Start(strike);
            m_reactions.push_back(std::move(reaction));
        }
    }
}

bool CardAttackAnimation::hasFinished() const {
    if (!CardAnimation::hasFinished()) return false;
    return std::all_of(m_reactions.begin(), m_reactions.end(), [](const auto& reaction) { return reaction->hasFinished(); });
}

float CardAttackAnimation::AnimDuration() const {
    float duration = CardAnimation::AnimDuration();
    const float strike = StrikeTime();
    for (const auto& reaction : m_reactions) duration = std::max(duration, strike + reaction->AnimDuration());
    return duration;
}

int CardAttackAnimation::CountReactions(const std::string& animName, AnimMatchPolicy policy) const {
    int count = 0;
    for (const auto& names : mReactionNames)
        for (const auto& name : names)
            if (AnimMatch(animName, name, policy)) ++count;
    return count;
}

float CardAttackAnimation::CalcReactionTiming(const std::string& animName, const std::string& eventName, AnimMatchPolicy policy) const {
    const float strike = StrikeTime();
    for (const auto& reaction : m_reactions)
        if (AnimMatch(animName, reaction->AnimName(), policy)) return strike + (eventName.empty() ? 0.0f : reaction->GetEventTime(eventName));
    return CountReactions(animName, policy) > 0 ? strike : 0.0f;
}

}  // namespace Zeph
