#pragma once
// The content locks the intro's last step opens (its "unlockTutorialContent" events), and the
// repair that gives them to a profile that finished the intro before a key joined that step.

#include <array>
#include <string>
#include <vector>

namespace Zeph {

// Present once the intro is done: its last step has opened it from the first release on.
inline constexpr const char* INTRO_DONE_CONTENT_KEY = "DeckOptionsEdit";

inline constexpr std::array<const char*, 25> INTRO_END_CONTENT = {
    "ReferralButton", "DeckOptionsEdit", "CardDetails", "CardUpgrading", "DeckEditor", "ParagonEditor",
    "MainMenuParagon", "ParagonUnlockLevelUpPopup", "QuestsPopup", "MailAndInventoryScreen", "PVP", "MainMenuPVP",
    "ForfeitButton", "SpeedControlButton", "SkipBattleButton", "SkillTips", "AutoPlayButton", "AdPopup",
    "AutoDailyRewards", "ShopPromotions", "ReturnToCampaignScreen", "FirstEnterMap", "HQCardsDialogue",
    "BoxPromotionAnimation", "dailyQuests"};

// Adds the intro's keys missing from a finished intro's list; returns how many were added.
int GiveIntroEndContent(std::vector<std::string>& unlocked);

}  // namespace Zeph
