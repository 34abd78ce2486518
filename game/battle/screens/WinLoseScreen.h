#pragma once
// WinLoseScreen ("ui_win_lose_screen"): the victory or defeat banner the end of battle shows
// over the battle scene and waits on, with a paragon portrait (the player's on a win, the
// opponent's on a loss), the rewards of a won PvP battle, the pity gold of a lost one, a
// broken-streak notice, and on a lost campaign battle with energy left a replay button. The
// end of battle reads `shouldReplay` once the screen has gone. Main thread only.
#include <string>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "persistence/economy/VuReward.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class WinLoseScreen final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    using Rewards = std::vector<Hexling::Core::VuReward>;
    static constexpr const char* ARG_IS_WIN = "isWin";
    static constexpr const char* ARG_REWARDS = "rewards";

    // Set in the template.
    Engine::Ref<Engine::SceneObject> winBanner, starBurst, loseBanner, brokenStreakObj, rewardLabel, replayIcon, pityObject;
    Engine::Ref<Engine::UI::Image> winParagon, loseParagon;
    Engine::Ref<Engine::UI::Button> replayButton;
    Engine::Ref<Engine::UI::Button> continueButton;   // closes the screen (the reveals follow)
    Engine::Ref<Engine::UI::Text> replayText, replayCost, pityGoldLabel;
    Engine::Ref<Engine::RectTransform> rewardContent;
    std::string winRewardEntry;                       // template of one reward entry
    std::string rewardEntry;                          // a second entry template, not used

    bool shouldReplay = false;

    void BeginInitialize() override;
    void Replay();                                    // asks for another attempt and closes
    void DespawnWithGacha();
    void DespawnWithoutGacha();
    void SetupForWinState(bool won);
    void SetupRewards(const Rewards* rewards);
    void SetupPityRewards(const Rewards* rewards);

private:
    std::vector<Engine::Subscription> m_buttons;
};

}  // namespace Zeph
