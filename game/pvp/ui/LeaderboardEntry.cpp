/*
 * Turns one ranking record into one visible row. Setup fills rows of the league ranking and
 * SetupAsChallenge those of the ladder; both leave the name to ShowName and add one to the stored
 * position, which counts from zero. SetupAsChallenge also keeps the id, value and position in the
 * row, and SpawnChallengeFight reads them when the control is clicked, so a click acts on whatever
 * the row was last filled with. LeaderboardRewardHeader places reward widgets under a tier's
 * label.
 */
#include "pvp/ui/LeaderboardEntry.h"

#include "backend/client/VuPlayFabClient.h"
#include "cards/CharacterManager.h"
#include "engine/ui/controls/Button.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/ChallengeTab.h"
#include "ui/manager/VuUIManager.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;

// Position stays counted from zero here, since Setup adds the one when it writes the rank.
Server::PlayerLeaderboardEntry LeaderboardRow(const PlayFab::ClientModels::PlayerLeaderboardEntry& row) {
    Server::PlayerLeaderboardEntry out;
    out.PlayFabId = row.PlayFabId;
    out.DisplayName = row.DisplayName;
    out.Position = row.Position;
    out.StatValue = row.StatValue;
    out.Profile = row.Profile;
    return out;
}

// Reads from byte 3 down to byte 0, so the first character ends up lowest. "ABCD" gives
// 0x44434241, which is 1145258561, and without its first four digits the result is "258561".
std::string LeaderboardEntry::AnonymousNumber(const std::string& playFabId) {
    if (playFabId.size() < 4) return {};
    std::uint32_t value = 0;
    // The cast to an unsigned byte keeps a character above 127 from sign-extending over the bytes
    // already shifted in.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(playFabId[static_cast<std::size_t>(i)]);
    const std::string digits = std::to_string(value);
    // substr throws when its start lies past the end, so a number under four digits needs this
    // test.
    return digits.size() > 4 ? digits.substr(4) : std::string();
}

void LeaderboardEntry::ShowName(const std::string& name, const std::string& playFabId) {
    if (auto* label = playerName.Get()) {
        label->supportRichText = false;   // a name a player chose
        label->setText(!name.empty() ? name : UT::Translate("temp_cat_name", {{"number", AnonymousNumber(playFabId)}}));
    }
}

// Writes the whole row first and judges the score last, so the dashes of the player's own row
// replace a rank and score already set. After false the row has been handed to Destroy and must
// not be used.
bool LeaderboardEntry::Setup(const Server::PlayerLeaderboardEntry& row, bool isBackgroundShown, bool isPlayer) {
    ShowName(row.DisplayName, row.PlayFabId);
    UT::SetText(playerRank, std::to_string(row.Position + 1) + ". ");
    auto catalogue = CharacterManager::Get();
    if (catalogue && playerAvatar.Get()) {
        const auto profile = PlayerInfo::Get();
        // Only the player's own row has a chosen avatar to read; other rows, or a missing profile,
        // pass an empty name to the catalogue.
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

void LeaderboardEntry::SetupAsChallenge(const Server::LadderEntry& entry, bool isBackgroundShown, ChallengeTab* challengeTab) {
    challenge = Engine::Ref<Hexling::Unity::VuBaseMonoBehaviour>(challengeTab);
    ShowName(entry.Name, entry.PlayFabId);
    UT::SetText(playerRank, std::to_string(entry.Position + 1) + ". ");
    playerPosition = entry.Position + 1;
    if (auto catalogue = CharacterManager::Get(); catalogue && playerAvatar.Get()) UT::SetSprite(playerAvatar, catalogue->LoadPlayerAvatar(""));
    UT::SetActive(hex, true);
    if (!entry.PlayFabId.empty()) playerPlayfabId = entry.PlayFabId;
    UT::SetText(playerScore, std::to_string(entry.Value));
    UT::SetActive(background, isBackgroundShown);
    UT::SetActive(challengeObj, true);
    playerRanking = entry.Value;
    auto* button = challengeObj.Get() ? challengeObj.Get()->GetComponent<Engine::UI::Button>() : nullptr;
    // The row can be filled again, so the flag limits it to one connection; a second would send
    // the request twice per click. The flag stays false while no button is found, and a later fill
    // can still bind.
    if (button && !m_challengeBound) {
        m_challengeBound = true;
        const Engine::Ref<LeaderboardEntry> self(this);
        m_challengeClick = button->onClick.Connect([self] {
            if (auto* row = self.Get()) row->SpawnChallengeFight();
        });
    }
}

// Without a client id, own is empty and a row with an id counts as another player's. The player's
// own row brings an error popup instead of a request, and a row without an id does nothing.
void LeaderboardEntry::SpawnChallengeFight() {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    const std::string own = client && client->playFabID() ? *client->playFabID() : std::string();
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!playerPlayfabId.empty() && playerPlayfabId != own) {
        // The tab holds the wait popup, so it goes with the answer or after its time-out.
        if (auto* tab = dynamic_cast<ChallengeTab*>(challenge.Get())) {
            tab->SetRankValue(playerRanking, playerPosition);
            tab->ShowWait();
        } else if (manager) {
            manager->Spawn("ui_simple_wait_popup");
        }
        PlayerRanking::Get().GetLadderPlayer(playerPlayfabId);
    } else if (!playerPlayfabId.empty() && playerPlayfabId == own) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set("titleLocalizationKey", std::string("versus_error_title"));
        arguments.Set("descriptionLocalizationKey", std::string("versus_error_desc"));
        if (manager) manager->Spawn("ui_simple_okay_popup", arguments);
    }
}

// A missing parent, template or widget skips that reward, but the label is still set.
void LeaderboardRewardHeader::SetupEntry(const std::vector<Hexling::Core::VuReward>& rewards, const std::string& label) {
    auto* content = rewardContent.Get();
    for (const auto& reward : rewards) {
        auto* row = content ? UT::Instantiate(rewardObj, content->sceneObject(), "LeaderboardRewardHeader") : nullptr;
        if (auto* widget = row ? row->GetComponent<RewardWidget>() : nullptr) widget->Initialize(reward);
    }
    UT::SetText(headerLabel, label);
}

}  // namespace Zeph
