#pragma once
// TeamSkillAnimation: the combat animation of a team-skill event. After its start delay it
// opens the team-skill popup ("ui_team_skill_popup") with the team's cards and skills, and the
// paragon's stronger skills when the paragon strengthens them; it counts as finished once the
// popup has gone (at once when no popup could open). Its task runs on the module loader's
// object, so it outlives the card widgets. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardInstance.h"
#include "cards/ParagonInstance.h"
#include "cards/SkillData.h"
#include "combat/CombatEvent.h"
#include "engine/frame/Routine.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

class TeamSkillAnimation final : public CombatAnimation {
public:
    static constexpr const char* POPUP = "ui_team_skill_popup";

    TeamSkillAnimation(std::vector<std::shared_ptr<CardInstance>> cards, std::vector<CardSkill> skillsWithoutParagon,
                       std::vector<CardSkill> skillsWithParagon, int teamSkillLevel, CardTeam team, ParagonInstance* paragon,
                       int paragonProficiency, int sequenceIndex, PlayerTeam playerTeam);

    bool hasStarted() const override { return mHasStarted; }
    bool hasFinished() const override;
    void Start(float startDelay) override;
    float AnimDuration() const override { return animDuration; }
    std::string AnimDurationExplanation() const override;
    std::string DebugString() const override;
    int AnimSequenceIndex() const override { return mAnimSequenceIndex; }
    std::string AnimName() const override { return {}; }
    float GetEventTime(const std::string&) const override { return 0.0f; }

    // Whether the paragon's part of the popup shows: the paragon adds skills, or raises the
    // intensity of a skill both lists hold at the same place.
    static bool ParagonStrengthens(const std::vector<CardSkill>& withoutParagon, const std::vector<CardSkill>& withParagon);

    std::vector<std::shared_ptr<CardInstance>> cardInstance;
    std::vector<CardSkill> skillsWithoutParagon, skillsWithParagon;
    int teamSkillLevel = 0;
    ParagonInstance* paragon = nullptr;
    CardTeam cardTeam = CardTeam::None;
    float animDuration = 0.0f;
    Pemble::Unity::UI::VuUIHandlePtr popupHandle;
    int mAnimSequenceIndex = 0;
    bool mHasStarted = false;
    PlayerTeam playerTeam = PlayerTeam::HomeTeam;

private:
    static Engine::Routine OpenPopup(std::shared_ptr<TeamSkillAnimation> self, float startDelay);
    std::weak_ptr<TeamSkillAnimation> m_self;
    friend std::shared_ptr<TeamSkillAnimation> MakeTeamSkillAnimation(const TeamSkillAnimationData& data, int sequenceIndex, PlayerTeam side);
};

// A team-skill animation of an event's data (kept alive by the event's list of animations).
std::shared_ptr<TeamSkillAnimation> MakeTeamSkillAnimation(const TeamSkillAnimationData& data, int sequenceIndex, PlayerTeam side);

}  // namespace Zeph
