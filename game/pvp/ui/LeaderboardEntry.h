#pragma once
// Zeph::LeaderboardEntry: one row of a leaderboard (the leaderboard popup, the versus screen's
// own row and top three): the player's name as plain text (or "temp_cat_name" with a number
// taken from the player's id when the name is empty), the rank, the score, the avatar and the
// alternating background. A row of another player whose score is below 1 removes itself; the
// player's own row shows "-" instead. A ladder row (the challenge ladder's) shows its challenge
// control, which asks for that player's deck. Zeph::LeaderboardRewardHeader is the header row of one
// season reward tier. Main thread only.
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/object/Signal.h"
#include "persistence/economy/VuReward.h"
#include "pvp/operations/ServerRecords.h"
#include "services/backend/ClientModels.h"

namespace Zeph {

class ChallengeTab;

class LeaderboardEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // Authored with the template.
    Engine::Ref<Engine::UI::Text> playerName;
    Engine::Ref<Engine::UI::Text> playerRank;
    Engine::Ref<Engine::UI::Text> playerScore;
    Engine::Ref<Engine::SceneObject> background;
    Engine::Ref<Engine::UI::Image> playerAvatar;
    Engine::Ref<Engine::SceneObject> hex;
    Engine::Ref<Engine::SceneObject> challengeObj;

    // State.
    std::string playerPlayfabId;
    Engine::Ref<Hexling::Unity::VuBaseMonoBehaviour> challenge;   // a ladder row's tab (a ChallengeTab)
    int playerRanking = 0;                 // a ladder row's value
    int playerPosition = 0;                // a ladder row's position, counted from 1

    // The number a nameless player is shown with: the id's first four bytes as a little-endian
    // unsigned number in decimal, its first four digits dropped; empty for an id under four bytes.
    static std::string AnonymousNumber(const std::string& playFabId);
    // Fills the row; false when the row removed itself (another player's score below 1).
    bool Setup(const Server::PlayerLeaderboardEntry& row, bool isBackgroundShown, bool isPlayer);
    // Fills the row from a ladder row, with its challenge control; such a row never removes itself.
    void SetupAsChallenge(const Server::LadderEntry& entry, bool isBackgroundShown, ChallengeTab* challengeTab);
    void SpawnChallengeFight();   // the challenge control

private:
    void ShowName(const std::string& name, const std::string& playFabId);
    Engine::Subscription m_challengeClick;
    bool m_challengeBound = false;
};

// A row of the backend's leaderboard in the form the ranking state keeps.
Server::PlayerLeaderboardEntry LeaderboardRow(const PlayFab::ClientModels::PlayerLeaderboardEntry& row);

class LeaderboardRewardHeader final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::Transform> rewardContent;
    std::string rewardObj;                          // the template of one reward widget
    Engine::Ref<Engine::UI::Text> headerLabel;

    void SetupEntry(const std::vector<Hexling::Core::VuReward>& rewards, const std::string& label);
};

}  // namespace Zeph
