#pragma once
// CampaignRewards: the one place through which campaign and quest code hands rewards to the
// reward manager: grants, the reward manager's record of the most recent gachapon pull, the
// delayed reveal popup and the wallet display's held-back amounts. Everything the campaign
// and the quests grant goes through here, so the reward manager's API is used in one file.
// Without a reward manager, grants fall back to the profile's own reward path. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "persistence/economy/VuReward.h"

class QuestInstance;

namespace Zeph {

class HeldBackWalletAmounts;

class CampaignRewards {
public:
    using RewardList = std::vector<Hexling::Core::VuReward>;
    using PullRecord = std::shared_ptr<const RewardList>;   // compared by identity: a new list per pull

    static void Award(const Hexling::Core::VuReward& reward);   // never throws; failures are logged
    static void ClearLast();                                     // the reward manager forgets the rewards it last granted
    static PullRecord lastGachaponPull();                        // the rewards of the most recent pull; may be none

    // The reward manager's last pull lists, taken out while other grants run and put back after.
    struct SavedPull {
        std::shared_ptr<void> state;
    };
    static SavedPull TakeLastPull();                // replaces the last pull lists with new empty ones
    static void RestoreLastPull(SavedPull saved);

    // A reveal of a reward list, queued for the main menu.
    struct PopupRequest {
        int priority = 0;
        RewardList rewards;
        bool requiresClick = false;
        bool showBox = false;
        std::string headerKey;                       // localization key; empty for none
        std::shared_ptr<::QuestInstance> quest;        // the quest whose rewards these are, or none
        int subquestIndex = -1;
        bool isPvpBox = false;
        bool delayWalletDisplay = false;             // hold the currencies back until the popup is done
    };
    static void QueueRewardsPopup(const PopupRequest& request);

    // Holds the rewards' currencies back from the wallet display; the hold is released once,
    // when its owner lets it go or calls Release.
    static std::shared_ptr<HeldBackWalletAmounts> DelayAddingCurrenciesFromRewardsToWalletUI(const RewardList& rewards);
};

}  // namespace Zeph
