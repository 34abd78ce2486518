#include "pvp/ui/LeaderboardEntry.h"

#include "cards/CharacterManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;

Server::PlayerLeaderboardEntry LeaderboardRow(const PlayFab::ClientModels::PlayerLeaderboardEntry& row) {
    Server::PlayerLeaderboardEntry out;
    out.PlayFabId = row.PlayFabId;
    out.DisplayName = row.DisplayName;
    out.Position = row.Position;
    out.StatValue = row.StatValue;
    out.Profile = row.Profile;
    return out;
}

std::string LeaderboardEntry::AnonymousNumber(const std::string& playFabId) {
    if (playFabId.size() < 4) return {};
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(playFabId[static_cast<std::size_t>(i)]);
    const std::string digits = std::to_string(value);
    return digits.size() > 4 ? digits.substr(4) : std::string();
}

bool LeaderboardEntry::Setup(const Server::PlayerLeaderboardEntry& row, bool isBackgroundShown, bool isPlayer) {
    if (auto* label = playerName.Get()) {
        label->supportRichText = false;   // a name a player chose
        label->setText(!row.DisplayName.empty() ? row.DisplayName
                                                : UT::Translate("temp_cat_name", {{"number", AnonymousNumber(row.PlayFabId)}}));
    }
    UT::SetText(playerRank, std::to_string(row.Position + 1) + ". ");
    auto catalogue = CharacterManager::Get();
    if (catalogue && playerAvatar.Get()) {
        const auto profile = PlayerInfo::Get();
        const std::string avatar = isPlayer && profile ? profile->chosenAvatar.ToString() : std::string();
        UT::SetSprite(playerAvatar, catalogue->LoadPlayerAvatar(avatar));
    }
    UT::SetActive(hex, true);
    if (!row.PlayFabId.empty()) playerPlayfabId = row.PlayFabId;
    UT::SetText(playerScore, std::to_string(row.StatValue));
    UT::SetActive(background, isBackgroundShown);
    UT::SetActive(challengeObj, false);
    if (row.StatValue < 1) {
        if (!isPlayer) {
            if (auto* object = gameObject()) Engine::Object::Destroy(object);
            return false;
        }
        UT::SetText(playerRank, "-");
        UT::SetText(playerScore, "-");
    }
    return true;
}

void LeaderboardRewardHeader::SetupEntry(const std::vector<Hexling::Core::VuReward>& rewards, const std::string& label) {
    auto* content = rewardContent.Get();
    for (const auto& reward : rewards) {
        auto* row = content ? UT::Instantiate(rewardObj, content->sceneObject(), "LeaderboardRewardHeader") : nullptr;
        if (auto* widget = row ? row->GetComponent<RewardWidget>() : nullptr) widget->Initialize(reward);
    }
    UT::SetText(headerLabel, label);
}

}  // namespace Zeph
