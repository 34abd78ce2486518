#include "battle/BattleSetup.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "cards/CharacterManager.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Hexling::Core::VuLogger;

std::optional<CampaignCombatInfo> BattleSetup::FromPVP(const Server::PVPOpponent& opponent, bool isChallenge) {
    // Another player's upload reaches this client as it was sent: nothing of it is used unchecked.
    Server::PVPOpponent record = opponent;
    if (!Server::CheckOpponentRecord(record)) {
        VuLogger::LogError("Combat", "[BattleSetup] The PvP record of " + record.playFabID + " is not a legal deck; no battle is set up");
        return std::nullopt;
    }
    const auto catalogue = CharacterManager::GetAsIs();
    CampaignCombatInfo info;
    info.combatType = CombatType::PVP;
    info.startingTeam = PlayerTeam::HomeTeam;
    info.isChallenge = isChallenge;
    info.combatLoadStartTime = Hexling::Core::DateTime::Now();
    info.playerDeck = std::make_shared<DeckInstance>();
    if (const auto profile = PlayerInfo::Get()) {
        if (const auto* deck = profile->GetCurrentDeck()) *info.playerDeck = *deck;
    }
    info.playerParagonInstance = CampaignBattle::PlayerParagon();
    info.opponentDeck = std::make_shared<DeckInstance>(record.deck.Deserialize(PlayerTeam::AwayTeam));
    info.opponentAIType = AIType::Standard;
    info.opponentParagonInstance = std::make_shared<ParagonInstance>(
        PlayerTeam::AwayTeam, catalogue ? catalogue->GetParagonData(record.paragonID) : nullptr, record.paragonLevel, record.paragonSkinID);
    info.opponent = std::move(record);
    return info;
}

std::vector<Hexling::Core::VuReward> BattleSetup::GetRewards(const CampaignCombatInfo& info) {
    std::vector<Hexling::Core::VuReward> rewards;
    if (info.combatType == CombatType::PVE) {
        if (info.mission) rewards = info.mission->rewards;
        const auto profile = PlayerInfo::Get();
        if (info.campaign && profile) {
            const auto& done = profile->missionsCompleted;
            const auto& missions = info.campaign->missionID;
            if (std::all_of(missions.begin(), missions.end(), [&](const std::string& m) { return std::find(done.begin(), done.end(), m) != done.end(); }))
                rewards.insert(rewards.end(), info.campaign->rewards.begin(), info.campaign->rewards.end());
        }
    }
    return rewards;
}

}  // namespace Zeph
