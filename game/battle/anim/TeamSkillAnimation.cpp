/*
 * Shows a team skill as a popup and reports its progress to the combat event through the started
 * and finished flags. The factory builds the animation and gives it a weak pointer to itself,
 * which Start needs to hand a shared owner to the OpenPopup task. That task waits out the delay,
 * marks the start and spawns the popup, whose handle then decides when the animation has finished.
 * An animation made without the factory ends as soon as it starts.
 */
#include "battle/anim/TeamSkillAnimation.h"

#include <cmath>

#include "cards/TeamSkillData.h"
#include "core/loader/HexlingLoader.h"
#include "core/base/TextFormat.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

TeamSkillAnimation::TeamSkillAnimation(std::vector<std::shared_ptr<CardInstance>> cards, std::vector<CardSkill> withoutParagon,
                                       std::vector<CardSkill> withParagon, int level, CardTeam team, ParagonInstance* paragonOfSide,
                                       int, int sequenceIndex, PlayerTeam side)
    : cardInstance(std::move(cards)),
      skillsWithoutParagon(std::move(withoutParagon)),
      skillsWithParagon(std::move(withParagon)),
      teamSkillLevel(level),
      paragon(paragonOfSide),
      cardTeam(team),
      mAnimSequenceIndex(sequenceIndex),
      playerTeam(side) {}

std::shared_ptr<TeamSkillAnimation> MakeTeamSkillAnimation(const TeamSkillAnimationData& data, int sequenceIndex, PlayerTeam side) {
    auto animation = std::make_shared<TeamSkillAnimation>(data.cardInstance, data.skillsBeforeParagon, data.skillsAfterParagon, data.teamSkillLevel,
                                                          data.cardTeam, data.paragon, data.paragonProficiency, sequenceIndex, side);
    // The pointer is weak so that the animation does not own itself and can be freed.
    animation->m_self = animation;
    return animation;
}

// A null handle counts as finished only after the start, so an animation still waiting out its
// delay is not taken for done.
bool TeamSkillAnimation::hasFinished() const { return mHasStarted && (!popupHandle || !popupHandle->isAlive()); }

bool TeamSkillAnimation::ParagonStrengthens(const std::vector<CardSkill>& withoutParagon, const std::vector<CardSkill>& withParagon) {
    // Extra skills settle it at once; otherwise the lists are compared place by place, and a skill
    // that moved to another index does not match.
    if (withParagon.size() > withoutParagon.size()) return true;
    for (std::size_t i = 0; i < withParagon.size() && i < withoutParagon.size(); ++i)
        if (withParagon[i].skillID == withoutParagon[i].skillID && withParagon[i].skillIntesity != withoutParagon[i].skillIntesity) return true;
    return false;
}

void TeamSkillAnimation::Start(float startDelay) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float close = table ? table->GetFloat("teamSkillCloseTime") : std::nanf("");
    // A missing or non-finite constant counts as 0, so the duration is then 2.25; a constant of
    // 1.5 gives 3.75. The start delay is not included, and before Start the duration is 0.
    animDuration = (std::isfinite(close) ? close : 0.0f) + 2.25f;
    auto self = m_self.lock();
    auto* loader = Hexling::Unity::HexlingLoader::Get();
    if (!self || loader == nullptr) {
        mHasStarted = true;   // nothing can open the popup: the animation ends as it starts
        return;
    }
    // The task holds a shared pointer, so the animation outlives its delay even if the event lets
    // go of it.
    loader->StartCoroutine(OpenPopup(std::move(self), startDelay), "TeamSkillAnimation.OpenPopup");
}

Engine::Routine TeamSkillAnimation::OpenPopup(std::shared_ptr<TeamSkillAnimation> self, float startDelay) {
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("cardInstances", self->cardInstance);
    arguments.Set("skillsBeforeBonus", self->skillsWithoutParagon);
    arguments.Set("cardTeam", self->cardTeam);
    arguments.Set("playerTeam", self->playerTeam);
    // The popup gets the paragon and the stronger skills together or not at all.
    if (ParagonStrengthens(self->skillsWithoutParagon, self->skillsWithParagon)) {
        arguments.Set("skillsAfterBonus", self->skillsWithParagon);
        arguments.Set("paragonInstance", self->paragon);
    }
    auto wait = Engine::WaitForSeconds(startDelay);
    co_yield wait;
    // No yield separates the flag from the spawn, so other main-thread code never sees a started
    // animation whose popup is still to be opened.
    self->mHasStarted = true;
    if (const auto ui = Pemble::Unity::UI::VuUIManager::Get()) self->popupHandle = ui->Spawn(POPUP, arguments);
}

std::string TeamSkillAnimation::AnimDurationExplanation() const {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float close = table ? table->GetFloat("teamSkillCloseTime") : std::nanf("");
    // The constant is read again and passed on unfiltered, whereas Start counts a missing one as
    // 0.
    return "TeamSkillAnimation's duration StaticConstants.teamSkillCloseTime(" + Hexling::Core::FormatNumber(close, "") + ") + 2.25f;";
}

std::string TeamSkillAnimation::DebugString() const {
    return "Team Skill Level " + std::to_string(teamSkillLevel) + " for paragon " +
           (paragon && paragon->paragonData ? paragon->paragonData->id : std::string());
}

}  // namespace Zeph
