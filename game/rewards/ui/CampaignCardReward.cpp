/*
 * Sets up a campaign panel's lock, stars and completed mark from the campaign, the profile's
 * completed missions and the mission about to be played. The difficulty comes from the campaign's
 * first mission, and the stars are matched to missions by position. Without a campaign or a
 * campaign manager the template's objects stay as they are.
 */
#include "rewards/ui/CampaignCardReward.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/animation/UIAnimations.h"

namespace Zeph {

namespace UT = UiTools;

void CampaignCardReward::Initialize(const std::vector<Hexling::Core::VuReward>& rewards, const CampaignData* campaignData,
                                    const MissionData* activeMission) {
    InitializeCampaignData(campaignData, activeMission);
    (void)rewards;
}

void CampaignCardReward::InitializeCampaignData(const CampaignData* campaignData, const MissionData* activeMission) {
    m_animatedStar = -1;
    auto manager = CampaignManager::Get();
    auto profile = PlayerInfo::Get();
    if (campaignData == nullptr || !manager) return;
    const MissionData* first = campaignData->missionID.empty() ? nullptr : manager->GetMissionData(campaignData->missionID.front());
    const auto& missions = campaignData->missionID;
    const bool activeIsHere = activeMission && std::find(missions.begin(), missions.end(), activeMission->id) != missions.end();
    // The campaign counts as reached once one of its missions is completed or is the one about to
    // be played.
    m_isLocked = campaignData->missionsCompleted() == 0 && !activeIsHere;
    if (!m_isLocked) LockOff();
    const DifficultyData* difficulty = first ? manager->GetDifficultyData(first->difficulty) : nullptr;
    if (difficulty) {
        // The path joins sprite and atlas: sprite "a" in atlas "b" is loaded as
        // "a@Art/Campaign/b".
        spriteToUse = UT::LoadSprite(difficulty->spriteName + "@Art/Campaign/" + difficulty->atlasName);
        UT::SetSprite(star, spriteToUse);
        bool hidLock = false;
        for (std::size_t i = 0; i < filledStars.size(); ++i) {
            auto* object = filledStars[i].Get();
            // Stars beyond the number of missions are left untouched, as are empty slots.
            if (object == nullptr || i >= missions.size()) continue;
            const bool completed = profile && std::find(profile->missionsCompleted.begin(), profile->missionsCompleted.end(), missions[i]) !=
                                                  profile->missionsCompleted.end();
            if (completed) {
                // A completed mission wins over the active one, so replaying a finished mission
                // shows its star filled without the pulse.
                object->SetActive(true);
                if (!hidLock) {
                    UT::SetActive(lockObject, false);
                    hidLock = true;
                }
            } else if (activeMission && missions[i] == activeMission->id) {
                object->SetActive(true);
                m_animatedStar = static_cast<int>(i);
                auto controller = animatorController.empty() ? nullptr : Engine::Resources::Load<Engine::AnimatorController>(animatorController);
                if (controller) {
                    auto* animator = object->GetComponent<Engine::Animator>();
                    if (animator == nullptr) animator = object->AddComponent<Engine::Animator>();
                    // The authored controller drives the pulse; when it is not set or does not
                    // load, a ScalePulser stands in, added once at most.
                    animator->SetController(controller);
                } else if (!object->GetComponent<Pemble::Unity::UI::ScalePulser>()) {
                    object->AddComponent<Pemble::Unity::UI::ScalePulser>();
                }
            }
        }
    }
    // Without a profile no star counts as completed here, yet this mark still follows the
    // campaign's own state.
    if (completedRoot.Get()) UT::SetActive(completedRoot, campaignData->isComplete());
}

void CampaignCardReward::LockOff() { UT::SetActive(lockObject, false); }

void CampaignCardReward::OnDestroy() {
    rewardCards.clear();
    VuBaseMonoBehaviour::OnDestroy();
}

}  // namespace Zeph
