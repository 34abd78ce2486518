#pragma once
// Zeph::CampaignCardReward: the panel that shows one campaign's completion rewards inside the
// campaign info popup: the campaign's reward cards, one star per mission (filled for a completed
// mission, animated for the one about to be played), the star of the campaign's difficulty, a
// lock while the campaign has not been reached, and a completed mark. The popup makes one panel
// per campaign of a story from a template. Cards that arrive after the panel is gone go straight
// back to their pools. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

struct CampaignData;
struct MissionData;

class CampaignCardReward final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // Authored with the template.
    Engine::Ref<Engine::SceneObject> lockObject;
    std::vector<Engine::Ref<Engine::SceneObject>> filledStars;   // one per mission, in mission order
    Engine::Ref<Engine::Transform> rewardContent;
    Engine::Ref<Engine::SceneObject> completedRoot;
    Engine::Ref<Engine::UI::Image> star;
    std::string animatorController;                              // the pulse of the star about to be played

    // State.
    std::shared_ptr<Engine::Sprite> spriteToUse;
    std::vector<Engine::Ref<Engine::SceneObject>> rewardCards;

    void Initialize(const std::vector<Hexling::Core::VuReward>& rewards, const CampaignData* campaignData, const MissionData* activeMission);
    void InitializeCampaignData(const CampaignData* campaignData, const MissionData* activeMission);
    void LockOff();
    bool isLocked() const { return m_isLocked; }
    int animatedStar() const { return m_animatedStar; }        // -1 when none
    void OnDestroy() override;

private:
    bool m_isLocked = false;
    int m_animatedStar = -1;
};

}  // namespace Zeph
