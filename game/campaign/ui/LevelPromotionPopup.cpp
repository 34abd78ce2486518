/*
 * Picks the headline from the "levelup" argument and fills in level and avatar from the player's
 * profile before the base class initialises; without a profile the headline is still set, while
 * level and icon stay as authored.
 */
#include "campaign/ui/LevelPromotionPopup.h"

#include "profile/PlayerInfo.h"
#include "rewards/ui/RewardArt.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

void LevelPromotionPopup::BeginInitialize() {
    isLevelUp = arguments.GetParameter<bool>(ARG_LEVEL_UP, false);
    auto profile = PlayerInfo::Get();
    if (isLevelUp) {
        UiTools::SetText(headlineText, UiTools::Translate("ui_level_up"));
        if (profile) UiTools::SetText(levelText, std::to_string(profile->playerLevel()));
    } else {
        UiTools::SetText(headlineText, UiTools::Translate("ui_promoted"));
    }
    if (profile) UiTools::SetSprite(iconImage, RewardArt::LoadPlayerAvatar(profile->chosenAvatar.AsString()));
    VuUIEntityInstance::BeginInitialize();
}

}  // namespace Zeph
